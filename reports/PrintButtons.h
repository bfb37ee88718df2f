#pragma once
// What the print buttons of the journal pages do: "Карточка" previews the control card of the current
// record, "Реестр" previews the register of the whole journal. Each returns when its preview is closed.

class TQR4;
class TQR5;
class TQR6;
class TQR7;

namespace reports {

// The card of the current record with its present values, unsaved changes included; the journal is
// neither saved nor moved.
void previewLetterCard(TQR4& QR4); // BitBtn30, letters journal page
void previewDecreeCard(TQR5& QR5); // BitBtn42, decree journal page

// The register of the whole journal. The pending record is settled first (saved when it holds changes,
// dropped when not); a save that fails reports its error and opens no preview. The run leaves the
// journal on its last record, which the page then shows.
void previewLettersRegister(TQR6& QR6); // BitBtn5, letters journal page
void previewDecreeRegister(TQR7& QR7);  // BitBtn2, decree journal page

} // namespace reports

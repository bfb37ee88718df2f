#pragma once
// What the print buttons of the outgoing page do: "Печать" previews the letter of the current outgoing
// record, "Реестр исходящих" the register of every outgoing record. Each returns when its preview is
// closed.

class TQR2;
class TQR12;

namespace reports {

// The letter with the record's present values, unsaved ones included; nothing is saved or moved.
void previewOutgoingLetter(TQR2& QR2); // SpeedButton11
// The whole register. The pending outgoing record is settled first (saved when it holds changes,
// dropped when not); a save that fails reports its error and opens no preview. The run leaves the
// register on its last record, which the page then shows.
void previewOutgoingRegister(TQR12& QR12); // SpeedButton13

} // namespace reports

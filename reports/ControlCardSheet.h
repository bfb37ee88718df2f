#pragma once
// The control card sheet that the letter card QR4 and the decree card QR5 share: the executor card and
// the two dotted separator lines in the detail band, the three co-executor cards as page elements. The
// layout is written once, as the letter card has it; a kind of card states only what it changes: the
// elements it does not have, those it has in another form, and those it has besides.

#include "ReportTemplate.h"

#include <QStringList>
#include <vector>

namespace controlcard {

// What one kind of card changes in the letter card's sheet.
struct Differences {
    QStringList absent;                    // elements this card does not have
    std::vector<report::Element> replaced; // elements in place of the letter card's of the same name
    // Elements the letter card does not have, each drawn after the sheet's own: on the executor card in
    // the band, from the band's top-left corner; on the co-executor cards, from the sheet's.
    std::vector<report::Element> addedToBand;
    std::vector<report::Element> addedToPage;
    // The co-executor cards draw their applicant lines ("заявитель" and the field after it) only after
    // all three cards, card 1, 2, 3; otherwise each card draws its rows in table order.
    bool applicantLinesLast = false;
};

// Makes the detail band QRBand2 and the page elements of a card template over the journal whose
// current record it prints.
void buildSheet(report::ReportTemplate& t, Dataset* journal, const Differences& differences);

} // namespace controlcard

// The letter and decree control cards: every element of the four cards and the separator lines as
// their tables give them, drawn in their order on one page; elements a card adds to the sheet; cards
// without co-executors, over an empty journal and for a record being edited; long values running past a
// card and covered by the card drawn later, long summaries cut at their box; and printing from the
// preview after moving to another record.

#include "ElementTable.h"
#include "PreviewDriver.h"
#include "ReportsFixture.h"

#include "ControlCardSheet.h"
#include "DateFormat.h"
#include "Preview.h"
#include "ReportFont.h"
#include "RichText.h"
#include "TQR4.h"
#include "TQR5.h"

#include "DBEdit.h"

#include <QImage>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

using namespace report;

namespace {

// A rich text operation's document as HTML, laid out from what its page keeps, as the painter lays it.
QString richHtml(const Page& page, const PageOp& op) {
    // The document is built anew for each call. The font is looked up in the page by the
    // operation's key and the width is that of the box, so line breaks depend on the page alone
    // and not on the journal, which may have moved on since.
    QTextDocument doc;
    layoutRichText(doc, op.text, page.fonts.value(op.font), op.box.width());
    // HTML carries wording and formatting together, so one string can be searched both for the
    // summary's text and for its bold weight.
    return doc.toHtml();
}

// The letter card's tables.
// Executor card: band elements of QRBand2, from the band's top-left corner.
const char* const executorCard = R"(
| `QRShape3` | rectangle | — | 2.1 | 2.1 | 87.0 | 137.8 | — |  |
| `QRLabel17` | label | "Контроль" | 55.0 | 4.2 | 13.2 | 4.5 | Arial 8 |  |
| `QRDBText11` | field text | `Tip_control` | 69.9 | 4.2 | 14.3 | 4.5 | Arial 8 |  |
| `QRLabel6` | label | "КОНТРОЛЬНАЯ КАРТОЧКА" | 16.9 | 10.6 | 57.9 | 6.6 | Times New Roman 12 bold |  |
| `QRLabel49` | label | "заявитель" | 21.2 | 16.9 | 17.7 | 5.3 | Times New Roman 12 |  |
| `QRDBText6` | field text | `Zaiav` | 40.2 | 16.9 | 9.0 | 5.3 | Times New Roman 12 |  |
| `QRLabel2` | label | "№" | 14.8 | 23.3 | 3.4 | 5.3 |  |  |
| `QRDBText1` | field text | `Nom` | 19.1 | 23.3 | 6.9 | 5.3 |  |  |
| `QRLabel7` | label | "от" | 61.4 | 23.3 | 3.4 | 4.5 |  |  |
| `QRDBText2` | field text | `Date` | 65.6 | 23.3 | 6.9 | 5.3 |  |  |
| `QRShape4` | horizontal line | — | 8.5 | 29.6 | 76.5 | 2.4 | — |  |
| `QRDBRichText1` | field rich text | `Fabula` | 8.5 | 33.9 | 76.5 | 42.6 |  |  |
| `QRLabel16` | label | "Пункты" | 6.4 | 78.3 | 11.6 | 4.5 |  |  |
| `QRDBText7` | field text | `Punkt` | 29.6 | 78.3 | 8.5 | 4.5 |  |  |
| `QRShape5` | horizontal line | — | 19.1 | 82.6 | 65.9 | 2.4 | — |  |
| `QRLabel15` | label | "Сроки исполнения" | 6.4 | 84.7 | 27.8 | 4.5 |  |  |
| `QRDBText8` | field text | `Control` | 42.3 | 84.7 | 10.8 | 4.5 |  |  |
| `QRShape6` | horizontal line | — | 38.1 | 88.9 | 46.8 | 2.4 | — |  |
| `QRLabel13` | label | "Ответственный " | 6.4 | 91.0 | 23.3 | 4.5 |  |  |
| `QRLabel14` | label | "исполнитель" | 6.4 | 95.3 | 18.8 | 4.5 |  |  |
| `QRDBText9` | field text | `Isp` | 36.0 | 93.1 | 4.8 | 4.5 |  |  |
| `QRShape7` | horizontal line | — | 27.5 | 97.4 | 57.4 | 2.4 | — |  |
| `QRLabel12` | label | "Куратор" | 6.4 | 101.6 | 12.7 | 4.5 |  |  |
| `QRDBText10` | field text | `Kurator` | 25.4 | 101.6 | 11.1 | 4.5 |  |  |
| `QRShape8` | horizontal line | — | 21.2 | 105.8 | 63.8 | 2.4 | — |  |
| `QRLabel9` | label | "Указание ответственного исполнителя о мерах в" | 6.4 | 108.0 | 71.2 | 4.5 |  |  |
| `QRLabel10` | label | "случаях нарушения срока" | 6.4 | 112.2 | 38.4 | 4.5 |  |  |
| `QRShape9` | horizontal line | — | 48.7 | 116.4 | 36.2 | 2.4 | — |  |
| `QRShape10` | horizontal line | — | 6.4 | 122.8 | 78.6 | 2.4 | — |  |
| `QRLabel8` | label | "Предложения о снятии с контроля" | 6.4 | 124.9 | 50.5 | 4.5 |  |  |
| `QRShape11` | horizontal line | — | 61.4 | 129.1 | 23.5 | 2.4 | — |  |
| `QRShape12` | horizontal line | — | 6.4 | 135.5 | 78.6 | 2.4 | — |  |
)";

// Separator lines: band elements of QRBand2.
const char* const separatorLines = R"(
| `QRShape2` | vertical line | — | 92.6 | 0.0 | 2.4 | 277.5 | — | dotted |
| `QRShape1` | horizontal line | — | 0.0 | 141.3 | 188.6 | 0.3 | — | dotted |
)";

// Co-executor card 1: page elements, from the sheet's top-left corner.
const char* const coExecutorCard1 = R"(
| `QRShape13` | rectangle | — | 108.0 | 12.7 | 87.0 | 137.8 | — |  |
| `QRLabel1` | label | "Контроль" | 160.9 | 14.8 | 13.2 | 4.5 | Arial 8 |  |
| `QRDBText3` | field text | `Tip_control` | 175.7 | 14.8 | 14.3 | 4.5 | Arial 8 |  |
| `QRLabel3` | label | "КОНТРОЛЬНАЯ КАРТОЧКА" | 122.8 | 21.2 | 57.9 | 6.6 | Times New Roman 12 bold |  |
| `QRLabel50` | label | "заявитель" | 124.9 | 27.5 | 17.7 | 5.3 | Times New Roman 12 |  |
| `QRDBText4` | field text | `Zaiav` | 143.9 | 27.5 | 9.0 | 5.3 | Times New Roman 12 |  |
| `QRLabel4` | label | "№" | 120.7 | 33.9 | 3.4 | 5.3 |  |  |
| `QRDBText5` | field text | `Nom` | 124.9 | 33.9 | 6.9 | 5.3 |  |  |
| `QRLabel5` | label | "от" | 167.2 | 33.9 | 3.4 | 4.5 |  |  |
| `QRDBText12` | field text | `Date` | 171.5 | 33.9 | 6.9 | 5.3 |  |  |
| `QRShape14` | horizontal line | — | 114.3 | 40.2 | 76.5 | 2.4 | — |  |
| `QRDBRichText2` | field rich text | `Fabula` | 114.3 | 44.5 | 76.5 | 42.6 |  |  |
| `QRLabel11` | label | "Пункты" | 112.2 | 88.9 | 11.6 | 4.5 |  |  |
| `QRDBText13` | field text | `Punkt1` | 135.5 | 88.9 | 10.1 | 4.5 |  |  |
| `QRShape15` | horizontal line | — | 124.9 | 93.1 | 65.9 | 2.4 | — |  |
| `QRLabel18` | label | "Сроки исполнения" | 112.2 | 95.3 | 27.8 | 4.5 |  |  |
| `QRDBText14` | field text | `Control` | 148.2 | 95.3 | 10.8 | 4.5 |  |  |
| `QRShape16` | horizontal line | — | 143.9 | 99.5 | 46.8 | 2.4 | — |  |
| `QRLabel19` | label | "Ответственный " | 112.2 | 101.6 | 23.3 | 4.5 |  |  |
| `QRLabel20` | label | "исполнитель" | 112.2 | 105.8 | 18.8 | 4.5 |  |  |
| `QRDBText15` | field text | `Isp1` | 141.8 | 103.7 | 6.4 | 4.5 |  |  |
| `QRShape17` | horizontal line | — | 133.4 | 108.0 | 57.4 | 2.4 | — |  |
| `QRLabel21` | label | "Куратор" | 112.2 | 112.2 | 12.7 | 4.5 |  |  |
| `QRDBText16` | field text | `Kurator` | 131.2 | 112.2 | 11.1 | 4.5 |  |  |
| `QRShape18` | horizontal line | — | 127.0 | 116.4 | 63.8 | 2.4 | — |  |
| `QRLabel22` | label | "Указание ответственного исполнителя о мерах в" | 112.2 | 118.5 | 71.2 | 4.5 |  |  |
| `QRLabel23` | label | "случаях нарушения срока" | 112.2 | 122.8 | 38.4 | 4.5 |  |  |
| `QRShape19` | horizontal line | — | 154.5 | 127.0 | 36.2 | 2.4 | — |  |
| `QRShape20` | horizontal line | — | 112.2 | 133.4 | 78.6 | 2.4 | — |  |
| `QRLabel24` | label | "Предложения о снятии с контроля" | 112.2 | 135.5 | 50.5 | 4.5 |  |  |
| `QRShape21` | horizontal line | — | 167.2 | 139.7 | 23.5 | 2.4 | — |  |
| `QRShape22` | horizontal line | — | 112.2 | 146.1 | 78.6 | 2.4 | — |  |
)";

// Co-executor card 2: page elements.
const char* const coExecutorCard2 = R"(
| `QRShape23` | rectangle | — | 12.7 | 152.4 | 87.0 | 133.6 | — |  |
| `QRLabel25` | label | "Контроль" | 65.6 | 154.5 | 13.2 | 4.5 | Arial 8 |  |
| `QRDBText17` | field text | `Tip_control` | 80.4 | 154.5 | 14.3 | 4.5 | Arial 8 |  |
| `QRLabel26` | label | "КОНТРОЛЬНАЯ КАРТОЧКА" | 27.5 | 160.9 | 57.9 | 6.6 | Times New Roman 12 bold |  |
| `QRLabel51` | label | "заявитель" | 31.8 | 167.2 | 17.7 | 5.3 | Times New Roman 12 |  |
| `QRDBText18` | field text | `Zaiav` | 50.8 | 167.2 | 9.0 | 5.3 | Times New Roman 12 |  |
| `QRLabel27` | label | "№" | 25.4 | 173.6 | 3.4 | 5.3 |  |  |
| `QRDBText19` | field text | `Nom` | 29.6 | 173.6 | 6.9 | 5.3 |  |  |
| `QRLabel28` | label | "от" | 72.0 | 173.6 | 3.4 | 4.5 |  |  |
| `QRDBText20` | field text | `Date` | 76.2 | 173.6 | 6.9 | 5.3 |  |  |
| `QRShape24` | horizontal line | — | 19.1 | 179.9 | 76.5 | 2.4 | — |  |
| `QRDBRichText3` | field rich text | `Fabula` | 19.1 | 184.2 | 76.5 | 40.5 |  |  |
| `QRLabel29` | label | "Пункты" | 16.9 | 224.4 | 11.6 | 4.5 |  |  |
| `QRDBText21` | field text | `Punkt2` | 40.2 | 224.4 | 10.1 | 4.5 |  |  |
| `QRShape25` | horizontal line | — | 29.6 | 228.6 | 65.9 | 2.4 | — |  |
| `QRLabel30` | label | "Сроки исполнения" | 16.9 | 230.7 | 27.8 | 4.5 |  |  |
| `QRDBText22` | field text | `Control` | 52.9 | 230.7 | 10.8 | 4.5 |  |  |
| `QRShape26` | horizontal line | — | 48.7 | 235.0 | 46.8 | 2.4 | — |  |
| `QRLabel31` | label | "Ответственный " | 16.9 | 237.1 | 23.3 | 4.5 |  |  |
| `QRLabel32` | label | "исполнитель" | 16.9 | 241.3 | 18.8 | 4.5 |  |  |
| `QRDBText23` | field text | `Isp2` | 46.6 | 239.2 | 6.4 | 4.5 |  |  |
| `QRShape27` | horizontal line | — | 38.1 | 243.4 | 57.4 | 2.4 | — |  |
| `QRLabel33` | label | "Куратор" | 16.9 | 247.7 | 12.7 | 4.5 |  |  |
| `QRDBText24` | field text | `Kurator` | 36.0 | 247.7 | 11.1 | 4.5 |  |  |
| `QRShape28` | horizontal line | — | 31.8 | 251.9 | 63.8 | 2.4 | — |  |
| `QRLabel34` | label | "Указание ответственного исполнителя о мерах в" | 16.9 | 254.0 | 71.2 | 4.5 |  |  |
| `QRLabel35` | label | "случаях нарушения срока" | 16.9 | 258.2 | 38.4 | 4.5 |  |  |
| `QRShape29` | horizontal line | — | 59.3 | 262.5 | 36.2 | 2.4 | — |  |
| `QRShape30` | horizontal line | — | 16.9 | 268.8 | 78.6 | 2.4 | — |  |
| `QRLabel36` | label | "Предложения о снятии с контроля" | 16.9 | 270.9 | 50.5 | 4.5 |  |  |
| `QRShape31` | horizontal line | — | 72.0 | 275.2 | 23.5 | 2.4 | — |  |
| `QRShape32` | horizontal line | — | 16.9 | 281.5 | 78.6 | 2.4 | — |  |
)";

// Co-executor card 3: page elements.
const char* const coExecutorCard3 = R"(
| `QRShape33` | rectangle | — | 108.0 | 152.4 | 87.0 | 133.6 | — |  |
| `QRLabel37` | label | "Контроль" | 160.9 | 154.5 | 13.2 | 4.5 | Arial 8 |  |
| `QRDBText25` | field text | `Tip_control` | 175.7 | 154.5 | 14.3 | 4.5 | Arial 8 |  |
| `QRLabel38` | label | "КОНТРОЛЬНАЯ КАРТОЧКА" | 122.8 | 160.9 | 57.9 | 6.6 | Times New Roman 12 bold |  |
| `QRLabel52` | label | "заявитель" | 124.9 | 167.2 | 17.7 | 5.3 | Times New Roman 12 |  |
| `QRDBText26` | field text | `Zaiav` | 143.9 | 167.2 | 9.0 | 5.3 | Times New Roman 12 |  |
| `QRLabel39` | label | "№" | 120.7 | 173.6 | 3.4 | 5.3 |  |  |
| `QRDBText27` | field text | `Nom` | 124.9 | 173.6 | 6.9 | 5.3 |  |  |
| `QRLabel40` | label | "от" | 167.2 | 173.6 | 3.4 | 4.5 |  |  |
| `QRDBText28` | field text | `Date` | 171.5 | 173.6 | 6.9 | 5.3 |  |  |
| `QRShape34` | horizontal line | — | 114.3 | 179.9 | 76.5 | 2.4 | — |  |
| `QRDBRichText4` | field rich text | `Fabula` | 114.3 | 184.2 | 76.5 | 40.5 |  |  |
| `QRLabel41` | label | "Пункты" | 112.2 | 224.4 | 11.6 | 4.5 |  |  |
| `QRDBText29` | field text | `Punkt3` | 135.5 | 224.4 | 10.1 | 4.5 |  |  |
| `QRShape35` | horizontal line | — | 124.9 | 228.6 | 65.9 | 2.4 | — |  |
| `QRLabel42` | label | "Сроки исполнения" | 112.2 | 230.7 | 27.8 | 4.5 |  |  |
| `QRDBText30` | field text | `Control` | 148.2 | 230.7 | 10.8 | 4.5 |  |  |
| `QRShape36` | horizontal line | — | 143.9 | 235.0 | 46.8 | 2.4 | — |  |
| `QRLabel43` | label | "Ответственный " | 112.2 | 237.1 | 23.3 | 4.5 |  |  |
| `QRLabel44` | label | "исполнитель" | 112.2 | 241.3 | 18.8 | 4.5 |  |  |
| `QRDBText31` | field text | `Isp3` | 141.8 | 239.2 | 6.4 | 4.5 |  |  |
| `QRShape37` | horizontal line | — | 133.4 | 243.4 | 57.4 | 2.4 | — |  |
| `QRLabel45` | label | "Куратор" | 112.2 | 247.7 | 12.7 | 4.5 |  |  |
| `QRDBText32` | field text | `Kurator` | 131.2 | 247.7 | 11.1 | 4.5 |  |  |
| `QRShape38` | horizontal line | — | 127.0 | 251.9 | 63.8 | 2.4 | — |  |
| `QRLabel46` | label | "Указание ответственного исполнителя о мерах в" | 112.2 | 254.0 | 71.2 | 4.5 |  |  |
| `QRLabel47` | label | "случаях нарушения срока" | 112.2 | 258.2 | 38.4 | 4.5 |  |  |
| `QRShape39` | horizontal line | — | 154.5 | 262.5 | 36.2 | 2.4 | — |  |
| `QRShape40` | horizontal line | — | 112.2 | 268.8 | 78.6 | 2.4 | — |  |
| `QRLabel48` | label | "Предложения о снятии с контроля" | 112.2 | 270.9 | 50.5 | 4.5 |  |  |
| `QRShape41` | horizontal line | — | 167.2 | 275.2 | 23.5 | 2.4 | — |  |
| `QRShape42` | horizontal line | — | 112.2 | 281.5 | 78.6 | 2.4 | — |  |
)";

// The decree card: the four field texts that show the applicant show the document type.
const char* const decreeTypeFields = R"(
| `QRDBText6` | field text | `Tip` | 21.2 | 16.9 | 5.6 | 5.3 | Times New Roman 12 | executor card; band element, Left and Top from the band's top-left corner |
| `QRDBText4` | field text | `Tip` | 127.0 | 27.5 | 5.6 | 5.3 | Times New Roman 12 | co-executor card 1; page element, Left and Top from the sheet's top-left corner |
| `QRDBText18` | field text | `Tip` | 31.8 | 167.2 | 5.6 | 5.3 | Times New Roman 12 | co-executor card 2; page element |
| `QRDBText26` | field text | `Tip` | 127.0 | 167.2 | 5.6 | 5.3 | Times New Roman 12 | co-executor card 3; page element |
)";

// A blank font cell of the card tables.
const ReportFont blankFont = times(10);

// Elements a journal's card could have besides the letter card's: one on the executor card in the band,
// one on co-executor card 1.
const char* const additions = R"(
| `QRLabel90` | label | "Исх." | 40.0 | 101.6 | 8.0 | 4.5 |  | band element |
| `QRDBText90` | field text | `Nom_isx` | 145.0 | 112.2 | 6.9 | 4.5 | Arial 8 | page element |
)";

// The band's drawing order of each card, as written.
const char* const letterBandOrder = "QRShape3, QRLabel2, QRDBText2, QRDBText1, QRDBRichText1, QRLabel6, "
                                    "QRShape1, QRShape2, QRDBText6, QRLabel7, "
                                    "QRShape4, QRLabel8, QRLabel9, QRLabel10, QRLabel12, QRLabel13, "
                                    "QRLabel14, QRLabel15, QRLabel16, QRShape5 to "
                                    "QRShape12, QRDBText7 to QRDBText11, QRLabel17, QRLabel49";
// This differs from the letter order in one name: QRLabel49, the applicant caption, is gone from
// the end. QRDBText6 keeps its place, though on this card it shows Tip instead of Zaiav.
const char* const decreeBandOrder = "QRShape3, QRLabel2, QRDBText2, QRDBText1, QRDBRichText1, QRLabel6, "
                                    "QRShape1, QRShape2, QRDBText6, QRLabel7, "
                                    "QRShape4, QRLabel8, QRLabel9, QRLabel10, QRLabel12, QRLabel13, "
                                    "QRLabel14, QRLabel15, QRLabel16, QRShape5 to "
                                    "QRShape12, QRDBText7 to QRDBText11, QRLabel17";
// On the letter card the page cards' applicant lines come after all three cards.
const char* const letterApplicantLines = "QRLabel50, QRDBText4, QRLabel51, QRDBText18, QRLabel52, QRDBText26";
// One caption per card: QRLabel49 belongs to the band, the other three to the sheet. Dropping them
// takes the label count from 52 to 48.
const char* const applicantLabels = "QRLabel49, QRLabel50, QRLabel51, QRLabel52";

// The names come out in row order, so for the co-executor tables the order in which the rows are
// written is also the expected drawing order. Moving a row there changes what the tests demand.
// The band's order differs from its tables and is spelled out in the lists above.
QStringList tableOrder(const char* table) {
    QStringList out;
    for (const Row& r : parseRows(table))
        out << r.name;
    return out;
}

// The list is taken by value, so the caller's copy stays whole. The remaining names keep their
// order, and a name to drop that is not in the list is simply passed over.
QStringList without(QStringList list, const QStringList& gone) {
    list.removeIf([&](const QString& n) { return gone.contains(n); });
    return list;
}

// Every element of a card as the tables describe it, and the orders in which the band and the finished
// page draw them: co-executor card 1, then 3, then 2.
struct CardTables {
    // Band and page elements share this one map, so a name must be unique over the whole card.
    // Which of the two an element belongs to is told by the order list that names it, not by its
    // row.
    QHash<QString, Row> rows;
    // The band's coordinates count from the band's corner and the page's from the sheet's corner,
    // so the two lists are walked separately, each with its own origin.
    QStringList bandOrder, pageOrder;

    // The letter card is the starting point. The decree card is made from it by replacing four
    // rows and removing four, so a change in the shared tables reaches both cards.
    explicit CardTables(bool decree) {
        // The letter's rows are loaded for either card. The decree branch below relies on them
        // being there already when it replaces and removes its own.
        rows = byName(parseRows(executorCard) + parseRows(separatorLines) + parseRows(coExecutorCard1) +
                      parseRows(coExecutorCard2) + parseRows(coExecutorCard3));
        // Card 3 is put before card 2 on purpose: the finished page draws the right-hand lower
        // card before the left-hand one, and the comparison is sensitive to order.
        const QStringList cards =
            tableOrder(coExecutorCard1) + tableOrder(coExecutorCard3) + tableOrder(coExecutorCard2);
        if (!decree) {
            bandOrder = names(QString::fromUtf8(letterBandOrder));
            const QStringList last = names(QString::fromUtf8(letterApplicantLines));
            // The six applicant elements are taken out of their cards and put back once at the
            // very end. Their own order there goes by card 1, 2, 3, unlike the cards, which go 1,
            // 3, 2.
            pageOrder = without(cards, last) + last;
        } else {
            // Inserting under a name already present replaces the row. QRDBText6, for example,
            // changes from Zaiav at 40.2 mm to Tip at 21.2 mm, the place where the letter card has
            // its caption.
            for (const Row& r : parseRows(decreeTypeFields))
                rows.insert(r.name, r);
            // The captions have to leave both the rows and the page order: the number of rows is
            // checked against the number of elements, and the order says what must be drawn.
            const QStringList gone = names(QString::fromUtf8(applicantLabels));
            for (const QString& n : gone)
                rows.remove(n);
            bandOrder = names(QString::fromUtf8(decreeBandOrder));
            // The Tip fields stay where their cards have them and are not moved to the end as the
            // letter's applicant lines are. QRLabel49 is a band element and so is not in this list
            // to begin with.
            pageOrder = without(cards, gone);
        }
    }
};

// WithoutCoExecutors still stores a record, lacking the six fields of the co-executors, while
// EmptyJournal stores none at all.
enum class Filled { Full, WithoutCoExecutors, EmptyJournal };

// The values differ from field to field, so a text found on a page points to one field. Nom and
// Kurator appear on all four cards and Isp on the executor card alone, which the tests use when
// they count texts. Nom_a, Date_a and Arh have no row in the card tables, and Nom_isx appears just
// in the added elements.
QVariantMap cardRecord(bool decree) {
    QVariantMap v{{"Nom", "17"},
                  {"Date", QDate(2026, 3, 5)},
                  {"Nom_a", "А-305"},
                  {"Date_a", QDate(2026, 3, 2)},
                  {"Fabula", rtfSummary("О ремонте дороги")},
                  {"Isp", "Иванова"},
                  {"Punkt", "1.2"},
                  {"Control", QDate(2026, 4, 4)},
                  {"Kurator", "Белов"},
                  {"Tip_control", "Текущий"},
                  {"Isp1", "Петров"},
                  {"Isp2", "Сидоренко"},
                  {"Isp3", "Кузнецова"},
                  {"Punkt1", "2"},
                  {"Punkt2", "3"},
                  {"Punkt3", "4"},
                  {"Arh", "01.05"},
                  {"Nom_isx", "45"}};
    // Each card gets the one field that its own heading line prints: the document type for a
    // decree, the applicant for a letter.
    if (decree)
        v.insert("Tip", "Постановление");
    else
        v.insert("Zaiav", "Фёдоров И. П.");
    return v;
}

// What a field element prints for a record: its value, dates as dd.MM.yyyy.
QString printed(const QVariantMap& record, const Row& r) {
    // A field missing from the record gives an invalid variant, whose text is empty. That is how
    // the same function serves the empty journal and the record without co-executors.
    const QVariant v = record.value(r.field());
    // A date needs its own branch because a variant turns a date into ISO text: 5 March 2026 would
    // come out as 2026-03-05, while the card prints 05.03.2026.
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

// A card template over a journal of its own.
struct Card {
    // The member order matters. The journals are built first, since the template and the journal
    // pointer are both taken from them, and they are destroyed last, after the template that
    // refers to their tables.
    Journals journals;
    std::unique_ptr<ReportTemplate> t;
    // Points into the journals above and is not owned. It is Table3 for the decree card and Table2
    // for the letter card.
    Table* journal;
    // The two templates are different types, so both branches are wrapped in a pointer to the
    // common base to give the conditional a single type.
    explicit Card(bool decree)
        : t(decree ? std::unique_ptr<ReportTemplate>(new TQR5(*journals.dm))
                   : std::unique_ptr<ReportTemplate>(new TQR4(*journals.dm)))
        , journal(decree ? &journals.dm->Table3 : &journals.dm->Table2) {}
    // A test has to set its watcher before calling this, because the watcher closes the preview
    // and the results are read as soon as the call returns.
    void preview() { report::previewReport(*t); }
};

// The white box and the text line of the first text operation with this text, or nulls.
std::pair<const PageOp*, const PageOp*> textBox(const Page& page, const QString& text) {
    // The search starts at 1 because a text operation is paired with the one just before it, its
    // white box. The first match wins, and since the band is drawn first, a text printed on
    // several cards gives the executor card's. The pointers refer into the page and last as long
    // as its operations stay unchanged.
    for (qsizetype i = 1; i < page.ops.size(); ++i)
        if (page.ops[i].kind == OpKind::Text && page.ops[i].text == text)
            return {&page.ops[i - 1], &page.ops[i]};
    return {nullptr, nullptr};
}

qsizetype indexOf(const Page& page, const PageOp* op) {
    // Plain pointer subtraction, so the operation must be an element of this same page's list, as
    // those returned by textBox are.
    return op - page.ops.constData();
}

qsizetype findOp(const Page& page, OpKind kind, const QRect& box) {
    // The box must match to the unit. Callers therefore convert each coordinate with mm() on its
    // own, as the expected boxes are written elsewhere, and must check for the -1 that means
    // nothing matched.
    for (qsizetype i = 0; i < page.ops.size(); ++i)
        if (page.ops[i].kind == kind && page.ops[i].box == box) return i;
    return -1;
}

QRectF mmRect(const QRect& units) {
    // Position and size are converted, not the right and bottom edges: the right() of an integer
    // rectangle is one unit short of x plus width, while that of the floating one returned here is
    // exact.
    return QRectF(toMm(units.x()), toMm(units.y()), toMm(units.width()), toMm(units.height()));
}

} // namespace

// The data-driven tests run each check for both cards. Every test builds journals of its own, so
// records, edit states and current positions do not carry over from one to the next. What is
// expected comes from the tables above and never from the templates under test.
class TestControlCards : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Text widths, and with them the white boxes compared below, depend on the fonts. A
        // failure here keeps Qt Test from running the test functions, which would otherwise report
        // many misleading differences.
        if (!haveFonts()) QFAIL("fonts Liberation Sans and Liberation Serif are missing (fonts-liberation2)");
    }
    // Runs after each data row. A preview left open would be taken by the next row's watcher for
    // its own, so it is reported where it was left.
    void cleanup() { QVERIFY(!openPreview()); }

    void templateElements_data() {
        QTest::addColumn<bool>("decree");
        // Each letter card has 13 labels, 52 on the sheet. A decree card lacks the applicant
        // caption and has 12, which makes 48.
        QTest::addColumn<int>("labels");
        // 4 rectangles, 38 lines, 32 field texts and 4 field rich texts on both sheets.
        QTest::newRow("QR4, letter card") << false << 52;
        QTest::newRow("QR5, decree card") << true << 48;
    }
    void templateElements() {
        QFETCH(bool, decree);
        QFETCH(int, labels);
        Card card(decree);
        const ReportTemplate& t = *card.t;
        const CardTables tables(decree);
        QCOMPARE(t.objectName(), QString(decree ? "QR5" : "QR4"));
        // The card is not tied to a dataset to walk, which is why one page comes out for the
        // current record however many the journal holds. The tests with two records rely on this.
        QVERIFY(!t.dataset);
        QVERIFY(!t.title);
        QCOMPARE(t.pageSetup.orientation, QPageLayout::Portrait);
        QCOMPARE(t.detail.name, QStringLiteral("QRBand2"));
        QCOMPARE(t.detail.kind, BandKind::Detail);
        QCOMPARE(t.detail.height, mm(278.1));

        const QString ds = decree ? QStringLiteral("Table3") : QStringLiteral("Table2");
        // Both sides are described as lists, so a wrong order fails as well as a wrong element.
        // The band's font falls back to the template's when it sets none, and the expected side
        // uses Times 10 for blank font cells.
        QCOMPARE(describeElements(t.detail.elements, t.detail.font.value_or(t.font)),
                 describeRows(inOrder(tables.rows, tables.bandOrder), blankFont, ds));
        QCOMPARE(describeElements(t.pageElements, t.font),
                 describeRows(inOrder(tables.rows, tables.pageOrder), blankFont, ds));

        // The counts are given as plain numbers, independent of the tables. An element missing
        // from both a table and the template would pass the comparisons above but not these.
        QHash<ElementKind, int> kinds;
        for (const auto* list : {&t.detail.elements, &t.pageElements})
            for (const Element& e : *list)
                ++kinds[e.kind];
        QCOMPARE(kinds[ElementKind::Rectangle], 4);
        // Each card has 9 horizontal lines, 36 together, and the two separator lines make 38.
        QCOMPARE(kinds[ElementKind::HorizontalLine] + kinds[ElementKind::VerticalLine], 38);
        QCOMPARE(kinds[ElementKind::Label], labels);
        QCOMPARE(kinds[ElementKind::FieldText], 32);
        QCOMPARE(kinds[ElementKind::FieldRichText], 4);
        // The 78 are 4 rectangles, 38 lines, 32 field texts and 4 rich texts, so 130 rows are
        // expected for the letter and 126 for the decree. Two rows with the same name would fall
        // into one and leave the map short.
        QCOMPARE(tables.rows.size(), qsizetype(labels + 78));
    }

    // The one page of a card: the band's white area, its elements from the band's corner at the top
    // margin, then the page elements from the sheet's corner, each drawn as its row says.
    void drawnPage_data() {
        QTest::addColumn<bool>("decree");
        QTest::addColumn<Filled>("record");
        // Gives six rows, three states of the journal for each card.
        for (bool decree : {false, true}) {
            const char* name = decree ? "QR5" : "QR4";
            QTest::addRow("%s, every field filled", name) << decree << Filled::Full;
            // The co-executor cards still print every shared field, their executor and item empty.
            QTest::addRow("%s, without co-executors", name) << decree << Filled::WithoutCoExecutors;
            // Labels and lines only.
            QTest::addRow("%s, empty journal", name) << decree << Filled::EmptyJournal;
        }
    }
    void drawnPage() {
        QFETCH(bool, decree);
        QFETCH(Filled, record);
        Card card(decree);
        // Stays empty for the empty journal, so each field is expected to print an empty text
        // while the labels and lines are still demanded.
        QVariantMap values;
        if (record != Filled::EmptyJournal) {
            values = cardRecord(decree);
            if (record == Filled::WithoutCoExecutors)
                for (const char* f : {"Isp1", "Isp2", "Isp3", "Punkt1", "Punkt2", "Punkt3"})
                    values.remove(f);
            addRecord(*card.journal, values);
        }
        const std::vector<Page> pages = run(*card.t);
        // Even an empty journal gives one page, not none.
        QCOMPARE(pages.size(), size_t(1));
        const Page& page = pages[0];
        QCOMPARE(QSize(page.width, page.height), QSize(mm(210.0), mm(297.0)));
        QVERIFY(!page.ops.isEmpty());
        QCOMPARE(page.ops[0].kind, OpKind::WhiteBox);
        // The area is 190 mm wide, the 210 mm sheet less 10 mm on either side, and as high as the
        // band.
        QCOMPARE(page.ops[0].box, QRect(mm(10.0), mm(10.0), mm(190.0), mm(278.1)));

        const CardTables tables(decree);
        const auto value = [&](const Row& r) { return printed(values, r); };
        // Both walks add to the same two lists, so the comparison at the end shows the page as a
        // whole.
        Drawn drawn;
        // Starts past the band's white area, already checked. The second walk continues where the
        // first stopped, so the band and the page elements must follow each other without a gap.
        qsizetype at = 1;
        // Band rows are shifted by the 10 mm margins: QRShape3, at 2.1 mm in its table, is
        // expected at 12.1 mm on the sheet.
        walkOps(page, at, inOrder(tables.rows, tables.bandOrder), QPoint(mm(10.0), mm(10.0)), blankFont,
                value, drawn);
        // These rows already count from the sheet's corner, so nothing is added to them.
        walkOps(page, at, inOrder(tables.rows, tables.pageOrder), QPoint(0, 0), blankFont, value, drawn);
        QCOMPARE(drawn.actual, drawn.expected);
        // The lists can agree while the page goes on. This makes sure that nothing is drawn after
        // the last expected element.
        QCOMPARE(at, page.ops.size());
        if (record == Filled::WithoutCoExecutors) {
            const QStringList t = texts(page);
            // The number and the curator are on each of the four cards, and the executor on the
            // first alone. The count shows that a co-executor card without a name of its own does
            // not borrow the main executor's.
            QCOMPARE(t.count(QStringLiteral("17")), 4);
            QCOMPARE(t.count(QStringLiteral("Белов")), 4);
            QCOMPARE(t.count(QStringLiteral("Иванова")), 1);
        }
    }

    // What a card adds to the sheet is drawn after the sheet's own elements: the band's before the page
    // elements, from the band's corner, the page's last of all, from the sheet's corner. A name the sheet
    // has already is refused.
    void additionsDrawnAfterTheSheetsOwn() {
        Journals journals;
        Table& journal = journals.dm->Table2;
        const QVariantMap values = cardRecord(false);
        addRecord(journal, values);
        controlcard::Differences letterWithAdditions;
        // The sheet is built directly here and not through the letter template, so the letter's
        // own rule of drawing the applicant lines last has to be asked for again.
        letterWithAdditions.applicantLinesLast = true;
        letterWithAdditions.addedToBand = {label("QRLabel90", "Исх.", 40.0, 101.6, 8.0, 4.5, times(10))};
        letterWithAdditions.addedToPage = {
            fieldText("QRDBText90", &journal, "Nom_isx", 145.0, 112.2, 6.9, 4.5, arial(8))};
        ReportTemplate t(QStringLiteral("QR4"));
        controlcard::buildSheet(t, &journal, letterWithAdditions);

        // A copy that can be changed: the two added rows join the map and each goes to the end of
        // its order list, which is where the sheet has to draw it.
        CardTables tables(false);
        const QList<Row> added = parseRows(additions);
        for (const Row& r : added)
            tables.rows.insert(r.name, r);
        // The rows are told apart by position: the first of the added table belongs to the band,
        // the second to the page. Swapping them there would expect each in the wrong place.
        tables.bandOrder << added[0].name;
        tables.pageOrder << added[1].name;
        QCOMPARE(describeElements(t.detail.elements, t.detail.font.value_or(t.font)),
                 describeRows(inOrder(tables.rows, tables.bandOrder), blankFont, "Table2"));
        QCOMPARE(describeElements(t.pageElements, t.font),
                 describeRows(inOrder(tables.rows, tables.pageOrder), blankFont, "Table2"));

        const std::vector<Page> pages = run(t);
        QCOMPARE(pages.size(), size_t(1));
        const auto value = [&](const Row& r) { return printed(values, r); };
        Drawn drawn;
        qsizetype at = 1;
        walkOps(pages[0], at, inOrder(tables.rows, tables.bandOrder), QPoint(mm(10.0), mm(10.0)), blankFont,
                value, drawn);
        walkOps(pages[0], at, inOrder(tables.rows, tables.pageOrder), QPoint(0, 0), blankFont, value, drawn);
        QCOMPARE(drawn.actual, drawn.expected);
        QCOMPARE(at, pages[0].ops.size());

        controlcard::Differences clash;
        // QRLabel1 is already the control caption of co-executor card 1. The addition repeats that
        // element exactly, so even an identical one is refused by its name.
        clash.addedToPage = {label("QRLabel1", "Контроль", 160.9, 14.8, 13.2, 4.5, arial(8))};
        // A fresh template is used, so the clash can come just from the sheet's own QRLabel1 and
        // not from what the earlier build left behind.
        ReportTemplate again(QStringLiteral("QR4"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, controlcard::buildSheet(again, &journal, clash));
    }

    // "Карточка" prints the record as it stands, values typed and not yet saved included, and leaves the
    // journal as it was: still being edited, nothing saved, not moved.
    void pendingRecordPrintsTypedValues_data() {
        QTest::addColumn<bool>("decree");
        QTest::addColumn<bool>("inserting");
        QTest::newRow("QR4, letter being edited") << false << false;
        QTest::newRow("QR4, new letter") << false << true;
        QTest::newRow("QR5, decree being edited") << true << false;
        QTest::newRow("QR5, new decree") << true << true;
    }
    void pendingRecordPrintsTypedValues() {
        QFETCH(bool, decree);
        QFETCH(bool, inserting);
        Card card(decree);
        Table& journal = *card.journal;
        addRecord(journal, cardRecord(decree));
        // The second record makes moving visible: were the journal walked, there would be more
        // than one page, and a moved journal would not return to 17 after the cancel.
        QVariantMap next = cardRecord(decree);
        next.insert("Nom", "18");
        addRecord(journal, next);
        // Puts the journal on record 17, the one to be edited, or the one to come back to when the
        // insertion is cancelled.
        journal.first();
        if (inserting)
            journal.insert();
        else
            journal.edit();
        // Three fields are typed and the rest left alone. While editing they keep their stored
        // values, while a new record has nothing but these three to show.
        journal.fieldByName("Nom").setValue("19");
        journal.fieldByName("Isp").setValue("Новикова");
        journal.fieldByName("Fabula").setValue(rtfSummary("Набрано, не сохранено"));

        QStringList shown;
        QString summary;
        int pageCount = 0;
        whilePreviewing([&](PreviewWindow* w) {
            // Returning false leaves the watcher waiting. The pages are read just once the run has
            // ended, since before that the list may still be growing.
            if (!runEnded(w)) return false;
            pageCount = w->pages().pageCount();
            const PagePtr page = w->pages().page(0);
            shown = texts(*page);
            // The four cards print the same summary, so it does not matter that the last one found
            // is the one kept.
            for (const PageOp& op : page->ops)
                if (op.kind == OpKind::RichText) summary = richHtml(*page, op);
            w->close();
            return true;
        });
        card.preview();
        QCOMPARE(pageCount, 1);
        // The typed number stands on four cards and the typed executor on one. The list is
        // searched for whole texts, so 17 inside a longer text would not count.
        QCOMPARE(shown.count("19"), 4);
        QCOMPARE(shown.count("Новикова"), 1);
        QVERIFY(!shown.contains("17"));
        QVERIFY2(summary.contains("Набрано, не сохранено"), qPrintable(summary));

        QCOMPARE(journal.state(), inserting ? Dataset::State::Insert : Dataset::State::Edit);
        // The typed values are still pending: the preview has neither stored nor dropped them.
        QVERIFY(journal.modified());
        QCOMPARE(journal.fieldByName("Isp").asString(), QStringLiteral("Новикова"));
        // Two records, as before the preview. For the new record this shows that it was not added
        // to the journal.
        QCOMPARE(journal.recordCount(), qint64(2));
        journal.cancel(); // back to the record that was current, as stored
        // Coming back to 17 proves that the journal was not moved, and the old executor that the
        // typed one never reached the stored record.
        QCOMPARE(journal.fieldByName("Nom").asString(), QStringLiteral("17"));
        QCOMPARE(journal.fieldByName("Isp").asString(), QStringLiteral("Иванова"));
    }

    // Every field prints on one line in full. A long value of the executor card runs past the card's
    // border and the separator line, drawn before it, and its white box hides them; on the letter card
    // what passes 108.0 mm lies under the rectangle of co-executor card 1, drawn when the page is finished.
    void longValueRunsPastItsCard_data() {
        QTest::addColumn<bool>("decree");
        QTest::addColumn<QString>("value");
        // The band field's Left plus the 10 mm margin: 40.2 gives 50.2 for the applicant and 21.2
        // gives 31.2 for the document type.
        QTest::addColumn<double>("left"); // of the field on the sheet
        QTest::newRow("QR4, applicant") << false << QStringLiteral("ШАХМАГОМЕДОВА-ЩЕРБИНИНА") << 50.2;
        QTest::newRow("QR5, document type") << true << QStringLiteral("ЗАЩИЩЁННОЕ ШИФРОСООБЩЕНИЕ") << 31.2;
    }
    void longValueRunsPastItsCard() {
        QFETCH(bool, decree);
        QFETCH(QString, value);
        QFETCH(double, left);
        Card card(decree);
        QVariantMap record = cardRecord(decree);
        record.insert(decree ? "Tip" : "Zaiav", value);
        addRecord(*card.journal, record);
        const std::vector<Page> pages = run(*card.t);
        QCOMPARE(pages.size(), size_t(1));
        const Page& page = pages[0];

        const auto [box, line] = textBox(page, value); // the executor card's, the band being drawn first
        QVERIFY(box);
        QCOMPARE(line->text, value); // in full, on one line
        // The top is the 10 mm margin plus the row's 16.9 mm. A long value grows to the right from
        // its fixed corner.
        QCOMPARE(box->box.topLeft(), QPoint(mm(left), mm(26.9)));
        const QRectF white = mmRect(box->box);
        // Taken as y plus height, because the bottom() of an integer rectangle is one unit less.
        const double lineBottom = toMm(line->box.y() + line->box.height());
        // The separator stands at 103.8 mm. The value has to pass it clearly, or the check that
        // the white box hides the separator would look at a place the box never reaches.
        QVERIFY2(white.right() > 104.5, qPrintable(QString::number(white.right())));

        const qsizetype drawn = indexOf(page, box);
        // QRShape3 moved by the margins, 2.1 plus 10 mm. Its right edge, 12.1 plus 87.0, is at
        // 99.1 mm, where the image is examined below.
        const qsizetype border =
            findOp(page, OpKind::Rectangle, QRect(mm(12.1), mm(12.1), mm(87.0), mm(137.8)));
        // A line is drawn along the middle of its element: 92.6 plus the margin of 10 plus half of
        // the 2.4 mm width gives 103.8, with no width of its own.
        const qsizetype separator = findOp(page, OpKind::Line, QRect(mm(103.8), mm(10.0), 0, mm(277.5)));
        const qsizetype card1 =
            findOp(page, OpKind::Rectangle, QRect(mm(108.0), mm(12.7), mm(87.0), mm(137.8)));
        QVERIFY(border >= 0 && separator >= 0 && card1 >= 0);
        // Operations are painted in list order and a later one covers an earlier, so these
        // comparisons are the rule itself. The image below confirms its effect.
        QVERIFY(border < drawn && separator < drawn && drawn < card1);

        const double dpi = 200;
        const QImage image = render(page, dpi);
        // Under the text line, inside the white box, neither the border nor the separator shows...
        const double strip = white.bottom() - lineBottom - 0.2;
        // The strip is what lies between the text line and the bottom of its white box, less a
        // small allowance. Were it empty, the two checks after it would find no ink whatever was
        // drawn.
        QVERIFY(strip > 0.2);
        // A window 0.6 mm wide around the border's right edge at 99.1 mm.
        QVERIFY(!inked(image, dpi, QRectF(98.8, lineBottom + 0.1, 0.6, strip)));
        // The same window around the separator at 103.8 mm.
        QVERIFY(!inked(image, dpi, QRectF(103.5, lineBottom + 0.1, 0.6, strip)));
        // ...while both go on right under the box.
        QVERIFY(inked(image, dpi, QRectF(98.8, white.bottom() + 0.3, 0.6, 3.0)));
        // Finding ink just under the box also proves that the windows are aimed at the lines, so
        // their absence above means covered and not missed. The 3 mm height is enough to meet a
        // dot of the dotted line.
        QVERIFY(inked(image, dpi, QRectF(103.5, white.bottom() + 0.3, 0.6, 3.0)));
        // The text shows between the border and 108.0 mm; past it, card 1 covers it up to its own texts.
        QVERIFY(inked(image, dpi, QRectF(100.0, white.top() + 0.3, 3.0, white.height() - 0.6)));
        // The window starts at 108.4 mm, clear of the card's own edge at 108.0, and ends at 123.8
        // mm at the most, short of the caption at 124.9 mm. A value that stops before 109.0 mm has
        // nothing to show here, which is accepted for the decree alone.
        if (white.right() > 109.0)
            QVERIFY(!inked(image, dpi,
                           QRectF(108.4, white.top() + 0.3, std::min(white.right(), 124.0) - 108.6,
                                  white.height() - 0.6)));
        else
            QVERIFY2(decree, "the applicant must run past 108.0 mm to show the covering card");
    }

    // A summary longer than its box is cut off at the bottom of the box, keeping its formatting: 42.6 mm
    // on the upper cards, 40.5 mm on the lower ones.
    void longSummaryCutAtItsBox_data() {
        QTest::addColumn<bool>("decree");
        QTest::newRow("QR4") << false;
        QTest::newRow("QR5") << true;
    }
    void longSummaryCutAtItsBox() {
        QFETCH(bool, decree);
        Card card(decree);
        QVariantMap record = cardRecord(decree);
        QStringList lines;
        // Sixty lines in 42.6 mm would leave 0.7 mm for each, so the summary overflows its box on
        // both the upper and the lower cards.
        for (int i = 1; i <= 60; ++i)
            lines << QStringLiteral("Строка %1 краткого содержания документа").arg(i);
        record.insert("Fabula", rtfSummary(lines.join(u'\n'), true));
        addRecord(*card.journal, record);
        const std::vector<Page> pages = run(*card.t);
        // at() throws when there is no page, so a run that printed nothing fails here and does not
        // read past the end.
        const Page& page = pages.at(0);

        QList<QRect> boxes;
        for (const PageOp& op : page.ops)
            if (op.kind == OpKind::RichText) {
                // Collected in drawing order, so the expected list has card 3 before card 2. The
                // first box is the band's, 8.5 and 33.9 mm shifted by the margins to 18.5 and
                // 43.9.
                boxes << op.box;
                const QString html = richHtml(page, op);
                QVERIFY2(html.contains("font-weight:700"), qPrintable(html)); // bold, as stored
            }
        // Executor card, then co-executor cards 1, 3 and 2.
        QCOMPARE(boxes, (QList<QRect>{QRect(mm(18.5), mm(43.9), mm(76.5), mm(42.6)),
                                      QRect(mm(114.3), mm(44.5), mm(76.5), mm(42.6)),
                                      QRect(mm(114.3), mm(184.2), mm(76.5), mm(40.5)),
                                      QRect(mm(19.1), mm(184.2), mm(76.5), mm(40.5))}));

        const double dpi = 150;
        const QImage image = render(page, dpi);
        for (const QRect& b : boxes) {
            const QRectF r = mmRect(b);
            // Ink in the last 3 mm shows that the text fills its box to the bottom. Without this,
            // a summary cut much too early would pass the checks below.
            QVERIFY(inked(image, dpi, QRectF(r.left() + 1.0, r.bottom() - 3.0, r.width() - 2.0, 2.8)));
        }
        // Nothing of it below its box, up to the rows under it.
        QVERIFY(!inked(image, dpi, QRectF(18.7, 86.7, 76.0, 1.4)));
        // The box of co-executor card 1 ends at 44.5 plus 42.6, or 87.1 mm, and the next row
        // begins at 88.9. The window from 87.3 to 88.7 lies between them.
        QVERIFY(!inked(image, dpi, QRectF(114.5, 87.3, 76.0, 1.4)));
        // On the lower cards the item row starts at 224.4 mm, slightly above the end of the box at
        // 224.7. The window therefore begins at 60 mm, to the right of that row's texts, which end
        // near 50.3 mm, and stops above the line drawn at 229.8 mm.
        QVERIFY(!inked(image, dpi, QRectF(60.0, 224.9, 34.5, 4.4)));
        // The same on card 3, where the item field ends near 145.6 mm.
        QVERIFY(!inked(image, dpi, QRectF(155.0, 224.9, 34.5, 4.4)));
    }

    // Print in the preview prints the card it shows, made when the preview opened, though another record
    // has become current since; the preview keeps its pages. Printed here through the printer's PDF output.
    void printingFromPreviewPrintsTheCardShown_data() {
        QTest::addColumn<bool>("decree");
        QTest::newRow("QR4") << false;
        QTest::newRow("QR5") << true;
    }
    void printingFromPreviewPrintsTheCardShown() {
        QFETCH(bool, decree);
        Card card(decree);
        Table& journal = *card.journal;
        addRecord(journal, cardRecord(decree));
        QVariantMap other = cardRecord(decree);
        // The two records differ in number and executor, so the printed text tells which of them
        // it came from.
        other.insert("Nom", "18");
        other.insert("Isp", "Григорьева");
        addRecord(journal, other);
        journal.first();
        const QString pdf = card.journals.dir.filePath("card.pdf");
        // Has to be set before Print is pressed, so that the output goes to a file the test can
        // read back.
        card.t->printChoices.outputFile = pdf;

        QStringList shown, shownAfterPrint;
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            shown = texts(*w->pages().page(0));
            // The journal moves after the pages were made and before they are printed. Printing
            // that ran the report again would now give Григорьева.
            journal.next();
            clickCommand(w, "Print");
            // Read from the window while it is still open, so the comparison covers what Print
            // itself might have changed in it.
            shownAfterPrint = texts(*w->pages().page(0));
            w->close();
            return true;
        });
        card.preview();
        QVERIFY(shown.contains("Иванова"));
        QCOMPARE(shownAfterPrint, shown);

        const QString printed = pdfText(pdf);
        // The name that must be there guards the one that must not: a file whose text could not be
        // read would lack both.
        QVERIFY2(printed.contains("Иванова") && !printed.contains("Григорьева"), qPrintable(printed));
        // One form feed stands for one printed page.
        QCOMPARE(printed.count(u'\f'), 1);
        // Printing did not take the journal back to the record of the card either.
        QCOMPARE(journal.fieldByName("Nom").asString(), QStringLiteral("18"));
    }

    // On a page, a click on "Карточка" takes the focus from the edit being typed in, which writes its
    // text into the field: the card shows what was typed, and nothing is saved.
    void textTypedIntoAControlPrints() {
        // Declared before the widgets, so that the edit bound to its data source is destroyed
        // first.
        Card card(true);
        addRecord(*card.journal, cardRecord(true));
        QWidget page;
        DBEdit edit(&page);
        edit.bind(&card.journals.dm->DataSource3, QStringLiteral("Isp"));
        QPushButton button(QStringLiteral("Карточка"), &page);
        // Moved down so that it does not cover the edit, both being children placed at the same
        // corner.
        button.move(0, 40);
        QObject::connect(&button, &QPushButton::clicked, &page, [&] { report::previewReport(*card.t); });
        page.show();
        // Focus goes to a child widget just while its window is active. Without this wait the edit
        // might never have the focus to lose.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        edit.setFocus();
        // With the stored name selected, the first key replaces it and the rest is added after.
        edit.selectAll();
        for (QChar c : QStringLiteral("Новикова")) { // as typed, key by key
            // Qt names a letter key by its capital, so the code of н is that of Н. The text is
            // passed along separately and keeps the case as typed.
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, &edit, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, &edit, key, QString(c), Qt::NoModifier);
        }
        // The typed name is still in the edit and not yet in the field. This makes sure that it is
        // the click, not the typing, that writes it.
        QVERIFY(edit.hasPendingText());

        QStringList shown;
        // Set before the click, because the click opens the preview from within its own handler
        // and the test gets control back after the window is closed.
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            shown = texts(*w->pages().page(0));
            w->close();
            return true;
        });
        // The press moves the focus and so writes the text, and the release emits the click that
        // runs the report. That order is what lets the card show the new name.
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY2(shown.contains(QStringLiteral("Новикова")), qPrintable(shown.join(u'|')));
        QVERIFY(!shown.contains(QStringLiteral("Иванова")));
        // Writing the text has put the journal into editing, and the preview left it so.
        QCOMPARE(card.journal->state(), Dataset::State::Edit);
        QCOMPARE(card.journal->recordCount(), qint64(1));
        card.journal->cancel();
        // After the cancel the stored name is back, which shows that neither the loss of focus nor
        // the preview saved the record.
        QCOMPARE(card.journal->fieldByName("Isp").asString(), QStringLiteral("Иванова"));
    }
};

// The widgets and previews need a full application object, which this main creates. The class is
// declared in a source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestControlCards)
#include "tst_reports_cards.moc"

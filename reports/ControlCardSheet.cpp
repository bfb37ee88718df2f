#include "ControlCardSheet.h"

#include "ElementRows.h"

#include <algorithm>
#include <stdexcept>

namespace controlcard {

namespace {

using namespace rows;
using report::arial;
using report::Bold;
using report::times;

// A blank font cell of the card tables.
const FontCell blank = times(10);

// Executor card: band elements of QRBand2, from the band's top-left corner.
std::vector<Element> executorCard(Dataset* journal) {
    // clang-format off
    return {
        rect("QRShape3", 2.1, 2.1, 87.0, 137.8),
        label("QRLabel17", "Контроль", 55.0, 4.2, 13.2, 4.5, arial(8)),
        field("QRDBText11", journal, "Tip_control", 69.9, 4.2, 14.3, 4.5, arial(8)),
        label("QRLabel6", "КОНТРОЛЬНАЯ КАРТОЧКА", 16.9, 10.6, 57.9, 6.6, times(12, Bold)),
        label("QRLabel49", "заявитель", 21.2, 16.9, 17.7, 5.3, times(12)),
        field("QRDBText6", journal, "Zaiav", 40.2, 16.9, 9.0, 5.3, times(12)),
        label("QRLabel2", "№", 14.8, 23.3, 3.4, 5.3, blank),
        field("QRDBText1", journal, "Nom", 19.1, 23.3, 6.9, 5.3, blank),
        label("QRLabel7", "от", 61.4, 23.3, 3.4, 4.5, blank),
        field("QRDBText2", journal, "Date", 65.6, 23.3, 6.9, 5.3, blank),
        hline("QRShape4", 8.5, 29.6, 76.5, 2.4),
        richField("QRDBRichText1", journal, "Fabula", 8.5, 33.9, 76.5, 42.6, blank),
        label("QRLabel16", "Пункты", 6.4, 78.3, 11.6, 4.5, blank),
        field("QRDBText7", journal, "Punkt", 29.6, 78.3, 8.5, 4.5, blank),
        hline("QRShape5", 19.1, 82.6, 65.9, 2.4),
        label("QRLabel15", "Сроки исполнения", 6.4, 84.7, 27.8, 4.5, blank),
        field("QRDBText8", journal, "Control", 42.3, 84.7, 10.8, 4.5, blank),
        hline("QRShape6", 38.1, 88.9, 46.8, 2.4),
        label("QRLabel13", "Ответственный ", 6.4, 91.0, 23.3, 4.5, blank),
        label("QRLabel14", "исполнитель", 6.4, 95.3, 18.8, 4.5, blank),
        field("QRDBText9", journal, "Isp", 36.0, 93.1, 4.8, 4.5, blank),
        hline("QRShape7", 27.5, 97.4, 57.4, 2.4),
        label("QRLabel12", "Куратор", 6.4, 101.6, 12.7, 4.5, blank),
        field("QRDBText10", journal, "Kurator", 25.4, 101.6, 11.1, 4.5, blank),
        hline("QRShape8", 21.2, 105.8, 63.8, 2.4),
        label("QRLabel9", "Указание ответственного исполнителя о мерах в", 6.4, 108.0, 71.2, 4.5, blank),
        label("QRLabel10", "случаях нарушения срока", 6.4, 112.2, 38.4, 4.5, blank),
        hline("QRShape9", 48.7, 116.4, 36.2, 2.4),
        hline("QRShape10", 6.4, 122.8, 78.6, 2.4),
        label("QRLabel8", "Предложения о снятии с контроля", 6.4, 124.9, 50.5, 4.5, blank),
        hline("QRShape11", 61.4, 129.1, 23.5, 2.4),
        hline("QRShape12", 6.4, 135.5, 78.6, 2.4),
    };
    // clang-format on
}

// The dotted lines that divide the sheet into four cards: band elements of QRBand2.
std::vector<Element> separatorLines() {
    // clang-format off
    return {
        vline("QRShape2", 92.6, 0.0, 2.4, 277.5, Dotted),
        hline("QRShape1", 0.0, 141.3, 188.6, 0.3, Dotted),
    };
    // clang-format on
}

// Co-executor card 1: page elements, from the sheet's top-left corner.
std::vector<Element> coExecutorCard1(Dataset* journal) {
    // clang-format off
    return {
        rect("QRShape13", 108.0, 12.7, 87.0, 137.8),
        label("QRLabel1", "Контроль", 160.9, 14.8, 13.2, 4.5, arial(8)),
        field("QRDBText3", journal, "Tip_control", 175.7, 14.8, 14.3, 4.5, arial(8)),
        label("QRLabel3", "КОНТРОЛЬНАЯ КАРТОЧКА", 122.8, 21.2, 57.9, 6.6, times(12, Bold)),
        label("QRLabel50", "заявитель", 124.9, 27.5, 17.7, 5.3, times(12)),
        field("QRDBText4", journal, "Zaiav", 143.9, 27.5, 9.0, 5.3, times(12)),
        label("QRLabel4", "№", 120.7, 33.9, 3.4, 5.3, blank),
        field("QRDBText5", journal, "Nom", 124.9, 33.9, 6.9, 5.3, blank),
        label("QRLabel5", "от", 167.2, 33.9, 3.4, 4.5, blank),
        field("QRDBText12", journal, "Date", 171.5, 33.9, 6.9, 5.3, blank),
        hline("QRShape14", 114.3, 40.2, 76.5, 2.4),
        richField("QRDBRichText2", journal, "Fabula", 114.3, 44.5, 76.5, 42.6, blank),
        label("QRLabel11", "Пункты", 112.2, 88.9, 11.6, 4.5, blank),
        field("QRDBText13", journal, "Punkt1", 135.5, 88.9, 10.1, 4.5, blank),
        hline("QRShape15", 124.9, 93.1, 65.9, 2.4),
        label("QRLabel18", "Сроки исполнения", 112.2, 95.3, 27.8, 4.5, blank),
        field("QRDBText14", journal, "Control", 148.2, 95.3, 10.8, 4.5, blank),
        hline("QRShape16", 143.9, 99.5, 46.8, 2.4),
        label("QRLabel19", "Ответственный ", 112.2, 101.6, 23.3, 4.5, blank),
        label("QRLabel20", "исполнитель", 112.2, 105.8, 18.8, 4.5, blank),
        field("QRDBText15", journal, "Isp1", 141.8, 103.7, 6.4, 4.5, blank),
        hline("QRShape17", 133.4, 108.0, 57.4, 2.4),
        label("QRLabel21", "Куратор", 112.2, 112.2, 12.7, 4.5, blank),
        field("QRDBText16", journal, "Kurator", 131.2, 112.2, 11.1, 4.5, blank),
        hline("QRShape18", 127.0, 116.4, 63.8, 2.4),
        label("QRLabel22", "Указание ответственного исполнителя о мерах в", 112.2, 118.5, 71.2, 4.5, blank),
        label("QRLabel23", "случаях нарушения срока", 112.2, 122.8, 38.4, 4.5, blank),
        hline("QRShape19", 154.5, 127.0, 36.2, 2.4),
        hline("QRShape20", 112.2, 133.4, 78.6, 2.4),
        label("QRLabel24", "Предложения о снятии с контроля", 112.2, 135.5, 50.5, 4.5, blank),
        hline("QRShape21", 167.2, 139.7, 23.5, 2.4),
        hline("QRShape22", 112.2, 146.1, 78.6, 2.4),
    };
    // clang-format on
}

// Co-executor card 2: page elements.
std::vector<Element> coExecutorCard2(Dataset* journal) {
    // clang-format off
    return {
        rect("QRShape23", 12.7, 152.4, 87.0, 133.6),
        label("QRLabel25", "Контроль", 65.6, 154.5, 13.2, 4.5, arial(8)),
        field("QRDBText17", journal, "Tip_control", 80.4, 154.5, 14.3, 4.5, arial(8)),
        label("QRLabel26", "КОНТРОЛЬНАЯ КАРТОЧКА", 27.5, 160.9, 57.9, 6.6, times(12, Bold)),
        label("QRLabel51", "заявитель", 31.8, 167.2, 17.7, 5.3, times(12)),
        field("QRDBText18", journal, "Zaiav", 50.8, 167.2, 9.0, 5.3, times(12)),
        label("QRLabel27", "№", 25.4, 173.6, 3.4, 5.3, blank),
        field("QRDBText19", journal, "Nom", 29.6, 173.6, 6.9, 5.3, blank),
        label("QRLabel28", "от", 72.0, 173.6, 3.4, 4.5, blank),
        field("QRDBText20", journal, "Date", 76.2, 173.6, 6.9, 5.3, blank),
        hline("QRShape24", 19.1, 179.9, 76.5, 2.4),
        richField("QRDBRichText3", journal, "Fabula", 19.1, 184.2, 76.5, 40.5, blank),
        label("QRLabel29", "Пункты", 16.9, 224.4, 11.6, 4.5, blank),
        field("QRDBText21", journal, "Punkt2", 40.2, 224.4, 10.1, 4.5, blank),
        hline("QRShape25", 29.6, 228.6, 65.9, 2.4),
        label("QRLabel30", "Сроки исполнения", 16.9, 230.7, 27.8, 4.5, blank),
        field("QRDBText22", journal, "Control", 52.9, 230.7, 10.8, 4.5, blank),
        hline("QRShape26", 48.7, 235.0, 46.8, 2.4),
        label("QRLabel31", "Ответственный ", 16.9, 237.1, 23.3, 4.5, blank),
        label("QRLabel32", "исполнитель", 16.9, 241.3, 18.8, 4.5, blank),
        field("QRDBText23", journal, "Isp2", 46.6, 239.2, 6.4, 4.5, blank),
        hline("QRShape27", 38.1, 243.4, 57.4, 2.4),
        label("QRLabel33", "Куратор", 16.9, 247.7, 12.7, 4.5, blank),
        field("QRDBText24", journal, "Kurator", 36.0, 247.7, 11.1, 4.5, blank),
        hline("QRShape28", 31.8, 251.9, 63.8, 2.4),
        label("QRLabel34", "Указание ответственного исполнителя о мерах в", 16.9, 254.0, 71.2, 4.5, blank),
        label("QRLabel35", "случаях нарушения срока", 16.9, 258.2, 38.4, 4.5, blank),
        hline("QRShape29", 59.3, 262.5, 36.2, 2.4),
        hline("QRShape30", 16.9, 268.8, 78.6, 2.4),
        label("QRLabel36", "Предложения о снятии с контроля", 16.9, 270.9, 50.5, 4.5, blank),
        hline("QRShape31", 72.0, 275.2, 23.5, 2.4),
        hline("QRShape32", 16.9, 281.5, 78.6, 2.4),
    };
    // clang-format on
}

// Co-executor card 3: page elements.
std::vector<Element> coExecutorCard3(Dataset* journal) {
    // clang-format off
    return {
        rect("QRShape33", 108.0, 152.4, 87.0, 133.6),
        label("QRLabel37", "Контроль", 160.9, 154.5, 13.2, 4.5, arial(8)),
        field("QRDBText25", journal, "Tip_control", 175.7, 154.5, 14.3, 4.5, arial(8)),
        label("QRLabel38", "КОНТРОЛЬНАЯ КАРТОЧКА", 122.8, 160.9, 57.9, 6.6, times(12, Bold)),
        label("QRLabel52", "заявитель", 124.9, 167.2, 17.7, 5.3, times(12)),
        field("QRDBText26", journal, "Zaiav", 143.9, 167.2, 9.0, 5.3, times(12)),
        label("QRLabel39", "№", 120.7, 173.6, 3.4, 5.3, blank),
        field("QRDBText27", journal, "Nom", 124.9, 173.6, 6.9, 5.3, blank),
        label("QRLabel40", "от", 167.2, 173.6, 3.4, 4.5, blank),
        field("QRDBText28", journal, "Date", 171.5, 173.6, 6.9, 5.3, blank),
        hline("QRShape34", 114.3, 179.9, 76.5, 2.4),
        richField("QRDBRichText4", journal, "Fabula", 114.3, 184.2, 76.5, 40.5, blank),
        label("QRLabel41", "Пункты", 112.2, 224.4, 11.6, 4.5, blank),
        field("QRDBText29", journal, "Punkt3", 135.5, 224.4, 10.1, 4.5, blank),
        hline("QRShape35", 124.9, 228.6, 65.9, 2.4),
        label("QRLabel42", "Сроки исполнения", 112.2, 230.7, 27.8, 4.5, blank),
        field("QRDBText30", journal, "Control", 148.2, 230.7, 10.8, 4.5, blank),
        hline("QRShape36", 143.9, 235.0, 46.8, 2.4),
        label("QRLabel43", "Ответственный ", 112.2, 237.1, 23.3, 4.5, blank),
        label("QRLabel44", "исполнитель", 112.2, 241.3, 18.8, 4.5, blank),
        field("QRDBText31", journal, "Isp3", 141.8, 239.2, 6.4, 4.5, blank),
        hline("QRShape37", 133.4, 243.4, 57.4, 2.4),
        label("QRLabel45", "Куратор", 112.2, 247.7, 12.7, 4.5, blank),
        field("QRDBText32", journal, "Kurator", 131.2, 247.7, 11.1, 4.5, blank),
        hline("QRShape38", 127.0, 251.9, 63.8, 2.4),
        label("QRLabel46", "Указание ответственного исполнителя о мерах в", 112.2, 254.0, 71.2, 4.5, blank),
        label("QRLabel47", "случаях нарушения срока", 112.2, 258.2, 38.4, 4.5, blank),
        hline("QRShape39", 154.5, 262.5, 36.2, 2.4),
        hline("QRShape40", 112.2, 268.8, 78.6, 2.4),
        label("QRLabel48", "Предложения о снятии с контроля", 112.2, 270.9, 50.5, 4.5, blank),
        hline("QRShape41", 167.2, 275.2, 23.5, 2.4),
        hline("QRShape42", 112.2, 281.5, 78.6, 2.4),
    };
    // clang-format on
}

// The band's drawing order on the letter card.
const char* const letterBandOrder =
    "QRShape3 QRLabel2 QRDBText2 QRDBText1 QRDBRichText1 QRLabel6 QRShape1 QRShape2 QRDBText6 QRLabel7 "
    "QRShape4 QRLabel8 QRLabel9 QRLabel10 QRLabel12 QRLabel13 QRLabel14 QRLabel15 QRLabel16 "
    "QRShape5 QRShape6 QRShape7 QRShape8 QRShape9 QRShape10 QRShape11 QRShape12 "
    "QRDBText7 QRDBText8 QRDBText9 QRDBText10 QRDBText11 QRLabel17 QRLabel49";

// The applicant lines of co-executor cards 1, 2 and 3.
const char* const applicantLines = "QRLabel50 QRDBText4 QRLabel51 QRDBText18 QRLabel52 QRDBText26";

QStringList without(QStringList names, const QStringList& absent) {
    names.removeIf([&](const QString& n) { return absent.contains(n); });
    return names;
}

// Drops the absent elements and puts the replacements in place; returns how many it replaced.
int change(std::vector<Element>& elements, const Differences& d) {
    std::erase_if(elements, [&](const Element& e) { return d.absent.contains(e.name); });
    int replaced = 0;
    for (const Element& r : d.replaced) {
        auto it = std::find_if(elements.begin(), elements.end(),
                               [&](const Element& e) { return e.name == r.name; });
        if (it != elements.end()) {
            *it = r;
            ++replaced;
        }
    }
    return replaced;
}

// Puts the added elements after the others, in the drawing order too.
void add(std::vector<Element>& elements, QStringList& order, const std::vector<Element>& added) {
    for (const Element& a : added) {
        if (std::any_of(elements.begin(), elements.end(), [&](const Element& e) { return e.name == a.name; }))
            throw std::logic_error("a card adds an element that the sheet has already: " +
                                   a.name.toStdString());
        elements.push_back(a);
        order << a.name;
    }
}

} // namespace

void buildSheet(report::ReportTemplate& t, Dataset* journal, const Differences& d) {
    std::vector<Element> bandElements = executorCard(journal);
    for (Element& e : separatorLines())
        bandElements.push_back(std::move(e));

    // Finishing the page draws co-executor card 1, then card 3, then card 2.
    std::vector<Element> pageElements;
    for (auto card : {coExecutorCard1, coExecutorCard3, coExecutorCard2})
        for (Element& e : card(journal))
            pageElements.push_back(std::move(e));

    if (change(bandElements, d) + change(pageElements, d) != int(d.replaced.size()))
        throw std::logic_error("a card replaces an element that the sheet does not have");

    QStringList bandOrder = without(rows::order(letterBandOrder), d.absent);
    QStringList pageOrder;
    for (const Element& e : pageElements)
        pageOrder << e.name;
    if (d.applicantLinesLast) {
        const QStringList last = without(rows::order(applicantLines), d.absent);
        pageOrder = without(pageOrder, last) + last;
    }
    add(bandElements, bandOrder, d.addedToBand);
    add(pageElements, pageOrder, d.addedToPage);
    report::setDrawingOrder(bandElements, bandOrder);
    report::setDrawingOrder(pageElements, pageOrder);

    t.dataset = nullptr; // the current record of the journal, as it stands
    t.pageSetup.orientation = QPageLayout::Portrait;
    t.title.reset();
    t.detail =
        report::band(QStringLiteral("QRBand2"), report::BandKind::Detail, 278.1, std::move(bandElements));
    t.pageElements = std::move(pageElements);
}

} // namespace controlcard

#pragma once
// Element tables of the printed forms written out by hand, one "| `Name` | kind | content |
// Left | Top | Width | Height | Font | Notes |" row per element, and their comparison with a template's
// elements and with the operations a run put on a page.

#include "Band.h"
#include "Page.h"

#include <QHash>
#include <QList>
#include <functional>

struct Row {
    QString name, kind, content;
    double left = 0, top = 0, width = 0, height = 0;
    QString font, notes;
    bool isText() const { return kind == "label" || kind == "field text" || kind.startsWith("system value"); }
    bool isField() const { return kind.startsWith("field"); }
    QString field() const; // a field element's field name
};

// The rows of a table written as text, in table order.
QList<Row> parseRows(const char* table);
// The kind of an element as the tables write it ("label", "field text", ...).
QString kindName(report::ElementKind k);
QHash<QString, Row> byName(const QList<Row>& rows);
// The rows named in `order`, in that order; a name without a row fails the test.
QList<Row> inOrder(const QHash<QString, Row>& rows, const QStringList& order);
// Names written with ranges: "QRShape5 to QRShape12" stands for the eight names.
QStringList names(const QString& list);

// The font of a row: `blank` for an empty cell, Arial 10 for "report font"; none for shapes.
std::optional<report::ReportFont> fontOf(const Row& row, const report::ReportFont& blank);

// Each element of a template, in its drawing order, described as the rows say it should be: name,
// kind, content, box, font (an inherited font taken from `inherited`), dataset and line style.
QStringList describeElements(const std::vector<report::Element>& elements,
                             const report::ReportFont& inherited);
QStringList describeRows(const QList<Row>& rows, const report::ReportFont& blank, const QString& datasetName);

// Walks the operations of a page from `at`, one element of `rows` after another, and describes what
// each drew: a text element a white box with its text line from the element's top-left corner (the box
// as wide as the line, at least as high as the element), a field element its value (nothing when the
// value is empty), a rich text its clipped box, a rectangle its box, a line its middle. `expected`
// gets the same descriptions made from the rows, so that QCOMPARE shows the first element that differs.
struct Drawn {
    QStringList actual, expected;
};
void walkOps(const report::Page& page, qsizetype& at, const QList<Row>& rows, QPoint origin,
             const report::ReportFont& blank, const std::function<QString(const Row&)>& value, Drawn& out);

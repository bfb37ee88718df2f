#include "ElementTable.h"

#include "Dataset.h"
#include "ReportFont.h"

#include <QRegularExpression>

using namespace report;

QString Row::field() const {
    return QString(content).remove(u'`');
}

QList<Row> parseRows(const char* table) {
    QList<Row> rows;
    for (const QString& line : QString::fromUtf8(table).split(u'\n')) {
        const QString l = line.trimmed();
        if (!l.startsWith(QStringLiteral("| `"))) continue;
        QStringList cells = l.mid(1, l.size() - 2).split(u'|');
        for (QString& c : cells)
            c = c.trimmed();
        Row r;
        r.name = QString(cells[0]).remove(u'`');
        r.kind = cells[1];
        // A label's text keeps its blanks inside the quotes.
        const QString raw = l.section(u'|', 3, 3);
        r.content = cells[2].startsWith(u'"')
                        ? raw.mid(raw.indexOf(u'"') + 1, raw.lastIndexOf(u'"') - raw.indexOf(u'"') - 1)
                        : cells[2];
        r.left = cells[3].toDouble();
        r.top = cells[4].toDouble();
        r.width = cells[5].toDouble();
        r.height = cells[6].toDouble();
        r.font = cells[7];
        r.notes = cells.value(8);
        rows << r;
    }
    return rows;
}

QHash<QString, Row> byName(const QList<Row>& rows) {
    QHash<QString, Row> out;
    for (const Row& r : rows)
        out.insert(r.name, r);
    return out;
}

QList<Row> inOrder(const QHash<QString, Row>& rows, const QStringList& order) {
    QList<Row> out;
    for (const QString& n : order) {
        Row r = rows.value(n);
        if (r.name.isEmpty()) r.name = QStringLiteral("(no row) ") + n;
        out << r;
    }
    return out;
}

QStringList names(const QString& list) {
    static const QRegularExpression range(QStringLiteral(R"(^(\D+)(\d+) to \D+(\d+)$)"));
    QStringList out;
    for (const QString& part : list.split(u',')) {
        const QString p = part.trimmed();
        if (const auto m = range.match(p); m.hasMatch()) {
            for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                out << m.captured(1) + QString::number(i);
        } else if (!p.isEmpty()) {
            out << p;
        }
    }
    return out;
}

std::optional<ReportFont> fontOf(const Row& row, const ReportFont& blank) {
    if (row.font == QStringLiteral("—")) return std::nullopt;
    if (row.font.isEmpty()) return blank;
    if (row.font == QStringLiteral("report font")) return arial(10);
    static const QRegularExpression re(QStringLiteral(R"(^(Arial|Times New Roman) (\d+)( bold)?$)"));
    const auto m = re.match(row.font);
    if (!m.hasMatch()) return ReportFont{QStringLiteral("unreadable font ") + row.font, 0, 0};
    return ReportFont{m.captured(1), m.captured(2).toDouble(), m.captured(3).isEmpty() ? Regular : Bold};
}

QString kindName(ElementKind k) {
    switch (k) {
    case ElementKind::Label:
        return QStringLiteral("label");
    case ElementKind::FieldText:
        return QStringLiteral("field text");
    case ElementKind::FieldRichText:
        return QStringLiteral("field rich text");
    case ElementKind::Rectangle:
        return QStringLiteral("rectangle");
    case ElementKind::HorizontalLine:
        return QStringLiteral("horizontal line");
    case ElementKind::VerticalLine:
        return QStringLiteral("vertical line");
    case ElementKind::SystemDate:
        return QStringLiteral("system value (date)");
    }
    return {};
}

namespace {

QString number(Units u) {
    return QString::number(u / 100.0, 'f', 2);
}

QString fontName(const std::optional<ReportFont>& f) {
    if (!f) return QStringLiteral("no font");
    return QStringLiteral("%1 %2%3").arg(f->family).arg(f->points).arg(f->style == Bold ? " bold"
                                                                       : f->style       ? " styled"
                                                                                        : "");
}

QString fontName(const PageFont& f) {
    return QStringLiteral("%1 %2u style %3").arg(f.family).arg(f.size).arg(f.style);
}

bool dotted(const Row& r) {
    return r.notes.contains(QStringLiteral("dotted"));
}

} // namespace

QStringList describeElements(const std::vector<Element>& elements, const ReportFont& inherited) {
    QStringList out;
    for (const Element& e : elements) {
        const bool shape = !e.isText() && e.kind != ElementKind::FieldRichText;
        const QString content = e.isField() ? e.text : e.kind == ElementKind::Label ? e.text : QString();
        out << QStringLiteral("%1 | %2 | %3 | %4 %5 %6 %7 | %8 | %9 | %10")
                   .arg(e.name, kindName(e.kind), content, number(e.left), number(e.top), number(e.width),
                        number(e.height),
                        shape ? QStringLiteral("no font") : fontName(e.font.value_or(inherited)),
                        e.dataset ? e.dataset->name() : QString(),
                        e.lineStyle == LineStyle::Dotted ? QStringLiteral("dotted") : QString());
    }
    return out;
}

QStringList describeRows(const QList<Row>& rows, const ReportFont& blank, const QString& datasetName) {
    QStringList out;
    for (const Row& r : rows) {
        const bool field = r.isField();
        const QString content = field ? r.field() : r.kind == QStringLiteral("label") ? r.content : QString();
        out << QStringLiteral("%1 | %2 | %3 | %4 %5 %6 %7 | %8 | %9 | %10")
                   .arg(r.name, r.kind, content, number(mm(r.left)), number(mm(r.top)), number(mm(r.width)),
                        number(mm(r.height)), fontName(fontOf(r, blank)), field ? datasetName : QString(),
                        dotted(r) ? QStringLiteral("dotted") : QString());
    }
    return out;
}

void walkOps(const Page& page, qsizetype& at, const QList<Row>& rows, QPoint origin, const ReportFont& blank,
             const std::function<QString(const Row&)>& value, Drawn& out) {
    auto op = [&](qsizetype i) -> const PageOp* { return i < page.ops.size() ? &page.ops[i] : nullptr; };
    for (const Row& r : rows) {
        const QRect box(origin.x() + mm(r.left), origin.y() + mm(r.top), mm(r.width), mm(r.height));
        const std::optional<ReportFont> font = fontOf(r, blank);
        const QString where = QStringLiteral("%1: ").arg(r.name);
        if (r.isText()) {
            const QString text = r.kind == QStringLiteral("label") ? r.content : value(r);
            if (text.isEmpty()) continue; // an empty value draws nothing
            out.expected << where + QStringLiteral(
                                        "text \"%1\" at %2,%3, box at least %4 high, as wide as the line, %5")
                                        .arg(text, number(box.x()), number(box.y()), number(box.height()),
                                             fontName(pageFont(*font)));
            const PageOp* w = op(at);
            const PageOp* t = op(at + 1);
            if (!w || !t || w->kind != OpKind::WhiteBox || t->kind != OpKind::Text) {
                out.actual << where + QStringLiteral("no white box and text line at op %1").arg(at);
                ++at;
                continue;
            }
            const bool high = w->box.height() == std::max(box.height(), t->box.height());
            const bool wide = w->box.width() == t->box.width() && t->box.topLeft() == w->box.topLeft();
            out.actual << where + QStringLiteral("text \"%1\" at %2,%3, box %4, %5, %6")
                                      .arg(t->text, number(w->box.x()), number(w->box.y()),
                                           high ? QStringLiteral("at least %1 high").arg(number(box.height()))
                                                : QStringLiteral("%1 high").arg(number(w->box.height())),
                                           wide ? QStringLiteral("as wide as the line")
                                                : QStringLiteral("not the line's width"),
                                           fontName(page.fonts.value(t->font)));
            at += 2;
        } else if (r.kind == QStringLiteral("field rich text")) {
            if (value(r).isEmpty()) continue;
            out.expected << where + QStringLiteral("rich text in %1,%2 %3x%4, %5")
                                        .arg(number(box.x()), number(box.y()), number(box.width()),
                                             number(box.height()), fontName(pageFont(*font)));
            const PageOp* t = op(at++);
            if (!t || t->kind != OpKind::RichText) {
                out.actual << where + QStringLiteral("no rich text at op %1").arg(at - 1);
                continue;
            }
            out.actual << where + QStringLiteral("rich text in %1,%2 %3x%4, %5")
                                      .arg(number(t->box.x()), number(t->box.y()), number(t->box.width()),
                                           number(t->box.height()), fontName(page.fonts.value(t->font)));
        } else {
            QRect expected = box;
            OpKind kind = OpKind::Rectangle;
            if (r.kind == QStringLiteral("horizontal line")) {
                expected = QRect(box.x(), box.y() + box.height() / 2, box.width(), 0);
                kind = OpKind::Line;
            } else if (r.kind == QStringLiteral("vertical line")) {
                expected = QRect(box.x() + box.width() / 2, box.y(), 0, box.height());
                kind = OpKind::Line;
            }
            auto describe = [&](OpKind k, const QRect& b, LineStyle s) {
                return where + QStringLiteral("%1 %2,%3 %4x%5 %6")
                                   .arg(k == OpKind::Line        ? "line"
                                        : k == OpKind::Rectangle ? "rectangle"
                                                                 : "other")
                                   .arg(number(b.x()), number(b.y()), number(b.width()), number(b.height()))
                                   .arg(s == LineStyle::Dotted ? "dotted" : "solid");
            };
            out.expected << describe(kind, expected, dotted(r) ? LineStyle::Dotted : LineStyle::Solid);
            const PageOp* s = op(at++);
            out.actual << (s ? describe(s->kind, s->box, s->lineStyle) : where + QStringLiteral("missing"));
        }
    }
}

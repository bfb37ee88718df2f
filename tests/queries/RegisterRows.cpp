#include "RegisterRows.h"

#include <QRegularExpression>
#include <QStringList>

QList<ElementRow> parseElementRows(const char* table) {
    QList<ElementRow> rows;
    for (const QString& line : QString::fromUtf8(table).split(u'\n')) {
        const QString l = line.trimmed();
        if (!l.startsWith(QLatin1String("| `"))) continue;
        const QStringList raw = l.mid(1, l.size() - 2).split(u'|');
        QStringList cells;
        for (const QString& c : raw)
            cells << c.trimmed();
        ElementRow r;
        r.name = QString(cells[0]).remove(u'`');
        r.kind = cells[1];
        const QString content = raw[2];
        if (cells[2].startsWith(u'"'))
            r.content =
                content.mid(content.indexOf(u'"') + 1, content.lastIndexOf(u'"') - content.indexOf(u'"') - 1);
        else
            r.content = QString(cells[2]).remove(u'`');
        r.left = cells[3].toDouble();
        r.top = cells[4].toDouble();
        r.width = cells[5].toDouble();
        r.height = cells[6].toDouble();
        r.font = cells[7];
        rows << r;
    }
    return rows;
}

report::ReportFont rowFont(const ElementRow& row, const report::ReportFont& blank,
                           const report::ReportFont& band) {
    if (row.font.isEmpty()) return blank;
    if (row.font == QLatin1String("band font")) return band;
    static const QRegularExpression re(QStringLiteral(R"(^(Arial|Times New Roman) (\d+)( bold)?$)"));
    const auto m = re.match(row.font);
    if (!m.hasMatch()) return {QStringLiteral("unreadable font cell ") + row.font, 0, 0};
    return {m.captured(1), m.captured(2).toDouble(),
            m.captured(3).isEmpty() ? report::Regular : report::Bold};
}

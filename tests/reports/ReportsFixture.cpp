#include "ReportsFixture.h"

#include "BaseFolder.h"
#include "FontFaces.h"
#include "MachineTool.h"
#include "PagePainter.h"
#include "ReportFont.h"
#include "ReportRun.h"
#include "Rtf.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

Journals::Journals() {
    basefolder::create(dir.path());
    dm = std::make_unique<TDM>(dir.path());
}

void addRecord(Table& table, const QVariantMap& values) {
    table.insert();
    for (auto it = values.begin(); it != values.end(); ++it)
        table.fieldByName(it.key()).setValue(it.value());
    table.post();
}

QString rtfSummary(const QString& text, bool bold) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    if (bold) f.setFontWeight(QFont::Bold);
    c.insertText(text, f);
    return rtf::writeString(doc);
}

std::vector<report::Page> run(report::ReportTemplate& t) {
    CollectedPages out;
    report::runReport(t, out, {runDay, false, {}});
    return std::move(out.pages);
}

QStringList texts(const report::Page& page) {
    QStringList out;
    for (const auto& op : page.ops)
        if (op.kind == report::OpKind::Text) out << op.text;
    return out;
}

QImage render(const report::Page& page, double dpi) {
    const double s = dpi / report::unitsPerInch;
    QImage image(int(page.width * s + 0.5), int(page.height * s + 0.5), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    report::setUnitTransform(p, dpi, dpi);
    report::paintPage(p, page);
    return image;
}

bool inked(const QImage& image, double dpi, const QRectF& mm) {
    const double k = dpi / 25.4;
    const QRect px = QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k).toAlignedRect();
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) return true;
    return false;
}

QString pdfText(const QString& pdf) {
    return machinetool::pdfText(pdf, {QStringLiteral("-layout")});
}

bool haveFonts() {
    report::installFontSubstitutes();
    return fontfaces::missingFaces().isEmpty();
}

QString number(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

QVariantMap registerRecord(bool decree, int n) {
    QVariantMap v{{"Nom", number(n)},
                  {"Date", QDate(2026, 1, 1).addDays(n)},
                  {"Nom_a", QStringLiteral("А-%1").arg(n)},
                  {"Date_a", QDate(2025, 12, 20).addDays(n)},
                  {"Fabula", QStringLiteral("О ремонте дороги")}, // plain text: the element's font
                  {"Isp", "Иванова"},
                  {"Kurator", "Белов"},
                  {"Arh", "01.05"},
                  {"Nom_isx", QStringLiteral("И-%1").arg(n)},
                  {"Control", QDate(2026, 2, 1)},
                  {"Tip_control", "Текущий"},
                  {"Isp1", "Петров"},
                  {"Punkt", "1"}};
    if (decree)
        v.insert("Tip", "Постановление");
    else
        v.insert("Zaiav", "Фёдоров И. П.");
    return v;
}

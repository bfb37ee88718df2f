#include "QueriesFixture.h"

#include "BaseFolder.h"
#include "Tables.h"
#include "Units.h"

#include <QFile>

QueriesFixture::QueriesFixture(bool adminJournal) {
    application = std::make_unique<Application>();
    application->setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
    basefolder::create(dir.path());
    if (!adminJournal) QFile::remove(dir.filePath(QStringLiteral("J1.DB")));
    DM = std::make_unique<TDM>(dir.path());
    if (adminJournal) {
        J1 = std::make_unique<Table>(QStringLiteral("J1"), DM->database, tables::adminJournal());
        J1->open();
    }
    TableDef letters = tables::letters();
    letters.fields += letters.undeclared;
    letters.undeclared.clear();
    J2 = std::make_unique<Table>(QStringLiteral("J2"), DM->database, letters);
    J2->open();
    Form16 = std::make_unique<TForm16>(*DM, QR10, QR11);
    Form17 = std::make_unique<TForm17>(*DM, QR13, QR14);
    Form18 = std::make_unique<TForm18>(*DM, QR15, QR16);
    QR10 = std::make_unique<TQR10>(*DM);
    QR11 = std::make_unique<TQR11>(*DM);
    QR13 = std::make_unique<TQR13>(*DM);
    QR15 = std::make_unique<TQR15>(*DM);
    QR14 = std::make_unique<TQR14>(*DM);
    QR16 = std::make_unique<TQR16>(*DM);
}

QueriesFixture::~QueriesFixture() {
    // Registers first, then the dialogs, then the data: the reverse of creation.
    QR16.reset();
    QR14.reset();
    QR15.reset();
    QR13.reset();
    QR11.reset();
    QR10.reset();
    Form18.reset();
    Form17.reset();
    Form16.reset();
    J2.reset();
    J1.reset();
    DM.reset();
}

Table& QueriesFixture::journal(const QString& file) {
    if (file.compare(QLatin1String("J1.DB"), Qt::CaseInsensitive) == 0) return *J1;
    if (file.compare(QLatin1String("J2.db"), Qt::CaseInsensitive) == 0) return *J2;
    return DM->Table3;
}

void QueriesFixture::add(Table& table, const QList<QPair<QString, QString>>& fields) {
    table.insert();
    for (const auto& [name, text] : fields)
        table.fieldByName(name).setText(text);
    table.post();
}

void QueriesFixture::addExecutors(const QStringList& names) {
    for (const QString& n : names)
        add(DM->Table4, {{QStringLiteral("Fio"), n}});
    DM->Table4.first();
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QStringList column(const report::Page& page, double leftMm, double belowMm) {
    QList<QPair<int, QString>> found;
    for (const report::PageOp& op : page.ops)
        if (op.kind == report::OpKind::Text && op.box.x() == report::mm(leftMm) &&
            op.box.y() >= report::mm(belowMm))
            found << qMakePair(op.box.y(), op.text);
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& f : found)
        out << f.second;
    return out;
}

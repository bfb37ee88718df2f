#include "DemoData.h"

#include "BaseFolder.h"
#include "Database.h"
#include "ServerConf.h"
#include "TDM.h"
#include "Tables.h"

#include <QRandomGenerator>

namespace demodata {
namespace {

const QStringList executors{"Иванова", "Петров",  "Сидоренко", "Кузнецова",
                            "Смирнов", "Волкова", "Морозов",   "Лебедева"};
const QStringList curators{"Белов", "Орлова", "Никитин"};
const QStringList types{"Распоряжение", "Постановление", "Приказ", "Указ", "Письмо"};
const QStringList applicants{"Фёдоров Иван Петрович",  "Григорьева Анна Сергеевна",
                             "Зайцев Олег Николаевич", "Ёлкина Мария Ивановна",
                             "Соколов Пётр Андреевич", "Павлова Елена Викторовна"};
const QStringList streets{"ул. Ленина", "ул. Садовая", "пр. Мира", "ул. Школьная", "пер. Речной"};
const QStringList subjects{"О подготовке к отопительному сезону",
                           "О ремонте дороги",
                           "О выделении земельного участка",
                           "О благоустройстве двора",
                           "Об уличном освещении",
                           "О вывозе мусора",
                           "О проведении праздника",
                           "О ремонте кровли дома"};
const QStringList organisations{"Администрация области", "Районная больница", "Отдел образования",
                                "Управление ЖКХ", "Налоговая инспекция"};

QString summary(const QString& text) {
    // Summaries are kept the way the rich text control saves them.
    QByteArray encoded;
    for (QChar c : text) {
        ushort u = c.unicode();
        if (u < 0x80)
            encoded += char(u);
        else if (u >= 0x410 && u <= 0x44F)
            encoded += "\\'" + QByteArray::number(u - 0x410 + 0xC0, 16);
        else if (u == 0x401)
            encoded += "\\'a8";
        else if (u == 0x451)
            encoded += "\\'b8";
        else
            encoded += "\\u" + QByteArray::number(short(u)) + "?";
    }
    return QString::fromLatin1(
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 " +
        encoded + "\\par\r\n}\r\n");
}

void add(Table& table, const QList<QPair<const char*, QVariant>>& values) {
    table.insert();
    for (const auto& [name, value] : values)
        table.fieldByName(QString::fromLatin1(name)).setValue(value);
    table.post();
}

// Fills the empty tables of the folder.
void fillTables(const QString& folder, const QDate& today) {
    TDM dm(folder);
    QRandomGenerator random(20261222);
    auto pick = [&](const QStringList& list) { return list[int(random.bounded(list.size()))]; };
    auto day = [&](int from, int to) { return today.addDays(from + int(random.bounded(to - from + 1))); };

    for (const QString& name : executors)
        add(dm.Table4, {{"Fio", name}});
    for (const QString& name : curators)
        add(dm.Table5, {{"Fio_rez", name}});
    for (const QString& name : types)
        add(dm.Table7, {{"Nazv", name}});
    for (int i = 0; i < organisations.size(); ++i)
        add(dm.Table8, {{"Naim", organisations[i]},
                        {"Adres", QStringLiteral("г. Ворнеталь, %1, д. %2").arg(pick(streets)).arg(i + 3)},
                        {"Ryk", pick(executors)},
                        {"Nom_tel", QStringLiteral("2-%1-%2").arg(10 + i * 7).arg(30 + i * 11)}});
    for (int i = 1; i <= 30; ++i) {
        const QDate entered = today.addDays(-60 + 2 * i);
        add(dm.Table6, {{"Nom_icx", QString::number(i)},
                        {"Date", entered},
                        {"Adres", pick(organisations)},
                        {"Fabula", pick(subjects)},
                        {"Fam", pick(curators)},
                        {"Isp", pick(executors)},
                        {"Doljn", QStringLiteral("Заместитель главы администрации")},
                        {"N_tel", QStringLiteral("2-15-%1").arg(10 + i)},
                        {"Naim", pick(organisations)}});
    }
    // Journals: entered over the last two months; control dates 30 days on, so some are overdue.
    for (int i = 1; i <= 40; ++i) {
        const QDate entered = today.addDays(-60 + (i * 3) / 2);
        QList<QPair<const char*, QVariant>> common{
            {"Nom", QString::number(i)},
            {"Date", entered},
            {"Nom_a", QStringLiteral("%1-р").arg(100 + i)},
            {"Date_a", entered.addDays(-2)},
            {"Fabula", summary(pick(subjects))},
            {"Isp", pick(executors)},
            {"Arh", QStringLiteral("01.%1").arg(4 + i % 9, 2, 10, QChar(u'0'))},
            {"Control", i % 5 == 0 ? QVariant() : QVariant(entered.addDays(30))},
            {"Tip_control", i % 3 == 0 ? QStringLiteral("Постоянный") : QStringLiteral("Текущий")},
            {"Isp1", i % 2 ? pick(executors) : QString()},
            {"Punkt", QString::number(1 + i % 4)},
            {"Kurator", pick(curators)}};
        add(dm.Table3, common + QList<QPair<const char*, QVariant>>{{"Tip", pick(types)}});
        add(dm.Table2, common + QList<QPair<const char*, QVariant>>{
                                    {"Zaiav", pick(applicants)},
                                    {"Adres_z", QStringLiteral("г. Ворнеталь, %1, д. %2, кв. %3")
                                                    .arg(pick(streets))
                                                    .arg(1 + i % 20)
                                                    .arg(day(1, 90).day())}});
    }
    Table j1(QStringLiteral("J1"), dm.database, tables::adminJournal());
    j1.open();
    for (int i = 1; i <= 20; ++i) {
        const QDate entered = today.addDays(-40 + 2 * i);
        add(j1, {{"Nom", QString::number(i)},
                 {"Date", entered},
                 {"Nom_a", QStringLiteral("%1-п").arg(i)},
                 {"Date_a", entered},
                 {"Fabula", summary(pick(subjects))},
                 {"Isp", pick(executors)},
                 {"Arh", QStringLiteral("01.05")},
                 {"Control", entered.addDays(20)}});
    }
}

} // namespace

void fill(const QString& folder, const QDate& today) {
    if (pg::readServerConf(folder)) {
        basefolder::create(folder);
        fillTables(folder, today);
        return;
    }
    // Built beside and moved into place whole, as `create` does.
    basefolder::build(folder, QStringLiteral("demo"),
                      [&](const QString& built) { fillTables(built, today); });
}

} // namespace demodata

#include "TextCheck.h"

#include "CodePages.h"
#include "Import.h"
#include "ParadoxTable.h"
#include "Rtf.h"

#include <QMap>
#include <QVariantList>

namespace import {
namespace {

// Records sampled: enough to judge, few enough not to read a big journal twice.
constexpr qint64 kSampled = 3000;

// Fewer characters outside ASCII than this say nothing about the code page (a table of numbers and
// Latin abbreviations).
constexpr int kFewest = 16;
// Russian text read in its own code page has no character outside Russian letters and its few signs;
// read in a wrong one, a third or more of its letters turn into something else. A little room is left
// for odd characters an office's text may hold.
constexpr double kMostStrange = 0.1;

bool isRussianLetter(char16_t c) {
    return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}
// Signs outside ASCII that Russian office text uses: № « » — – „ “ ” … ° § and the no-break space.
bool isRussianSign(char16_t c) {
    return c == 0x2116 || c == 0x00AB || c == 0x00BB || c == 0x2014 || c == 0x2013 || c == 0x201E ||
           c == 0x201C || c == 0x201D || c == 0x2026 || c == 0x00B0 || c == 0x00A7 || c == 0x00A0;
}
bool isPseudoGraphic(char16_t c) {
    return c >= 0x2500 && c <= 0x25FF;
}
bool isWesternLetter(char16_t c) {
    return (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x0370 && c <= 0x03FF);
}

struct Counts {
    int outside = 0; // characters outside ASCII
    int strange = 0; // of them, neither Russian letters nor Russian signs
    int pseudo = 0;
    int western = 0;
};

Counts count(const QString& text) {
    Counts n;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) continue;
        ++n.outside;
        if (isRussianLetter(c) || isRussianSign(c)) continue;
        ++n.strange;
        if (isPseudoGraphic(c)) ++n.pseudo;
        if (isWesternLetter(c)) ++n.western;
    }
    return n;
}

double strangeShare(const Counts& n) {
    return n.outside == 0 ? 0.0 : double(n.strange) / n.outside;
}

QString whyChosen(const paradox::TableHeader& header, const paradox::CodePageChoice& choice) {
    switch (choice.source) {
    case paradox::CodePageSource::Requested:
        return QStringLiteral("задана в --codepage");
    case paradox::CodePageSource::Header:
        return QStringLiteral("по заголовку таблицы");
    case paradox::CodePageSource::SortOrder:
        return header.codePage == 0 ? QStringLiteral("по порядку сортировки «%1»").arg(header.sortOrderName)
                                    : QStringLiteral("по порядку сортировки «%1» (в заголовке %2)")
                                          .arg(header.sortOrderName)
                                          .arg(header.codePage);
    case paradox::CodePageSource::Fallback:
        break;
    }
    return header.codePage == 0 ? QStringLiteral("заголовок её не называет, принята %1").arg(choice.codePage)
                                : QStringLiteral("в заголовке %1, такой программа не знает; принята %2")
                                      .arg(header.codePage)
                                      .arg(choice.codePage);
}

QString describe(const TextReading& reading) {
    return reading.example.isEmpty()
               ? reading.looksLike
               : QStringLiteral("%1, например «%2»").arg(reading.looksLike, reading.example);
}

} // namespace

QByteArray textSample(paradox::ParadoxTable& table, qint64 records) {
    QByteArray sample;
    QVariantList values;
    table.rewind();
    while (table.recordsRead() < records && table.readNext(values)) {
        for (int i = 0; i < table.fields().size(); ++i) {
            QByteArray bytes =
                table.fields()[i].type == paradox::FieldType::Memo ? table.blobBytes(i) : table.alphaBytes(i);
            if (bytes.isEmpty() || rtf::isRtf(bytes)) continue;
            while (bytes.endsWith('\0'))
                bytes.chop(1);
            sample += bytes;
            sample += '\n';
        }
    }
    table.rewind();
    return sample;
}

TextReading readText(const QByteArray& sample, int codePage) {
    TextReading reading;
    const QString text = codepage::decode(sample.constData(), sample.size(), codePage);
    const Counts n = count(text);
    reading.judged = n.outside >= kFewest;
    reading.russian = strangeShare(n) <= kMostStrange;
    const int other = n.strange - n.pseudo - n.western;
    if (n.pseudo >= n.western && n.pseudo >= other)
        reading.looksLike = QStringLiteral("псевдографика");
    else if (n.western >= other)
        reading.looksLike = QStringLiteral("западные буквы со знаками");
    else
        reading.looksLike = QStringLiteral("знаки, которых в русском тексте не бывает");
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (count(lines[i]).strange > 0) {
            reading.example = lines[i].trimmed().left(40);
            reading.exampleLine = i;
            break;
        }
    }
    return reading;
}

int russianCodePage(const QByteArray& sample) {
    int best = 0;
    double least = kMostStrange;
    for (int codePage : {866, 1251}) {
        const Counts n = count(codepage::decode(sample.constData(), sample.size(), codePage));
        const double strange = strangeShare(n);
        if (n.outside >= kFewest && (strange < least || (best == 0 && strange <= least))) {
            best = codePage;
            least = strange;
        }
    }
    return best;
}

namespace {

// What a table's text says of its code page.
struct Evidence {
    int chosen = 0;        // the code page its header led to
    int settled = 0;       // the code page its text proved to read as Russian in; 0 when none
    bool tooShort = false; // text outside ASCII, but too little of it to judge
    QByteArray sample;     // of a table with too little text, for the folder's evidence to be tried on
};

bool readsAsRussian(const QByteArray& sample, int codePage) {
    return strangeShare(count(codepage::decode(sample.constData(), sample.size(), codePage))) <= kMostStrange;
}

// The first value of the sample with a character outside ASCII, read in `codePage`.
QString firstWord(const QByteArray& sample, int codePage) {
    for (const QString& line : codepage::decode(sample.constData(), sample.size(), codePage).split(u'\n'))
        if (count(line).outside > 0) return line.trimmed().left(40);
    return {};
}

// The table's own text, judged when there is enough of it.
Evidence settleByText(paradox::ParadoxTable& table, int requested, TableReport& report) {
    Evidence evidence;
    const int chosen = table.codePage();
    evidence.chosen = chosen;
    report.codePage = chosen;
    report.codePageWhy = whyChosen(table.header(), table.codePageChoice());
    const QByteArray sample = textSample(table, kSampled);
    const TextReading reading = readText(sample, chosen);
    if (!reading.judged) {
        evidence.tooShort = count(codepage::decode(sample.constData(), sample.size(), chosen)).outside > 0;
        evidence.sample = sample;
        return evidence;
    }
    if (reading.russian) {
        evidence.settled = chosen;
        return evidence;
    }
    const int better = russianCodePage(sample);
    const QString wrong = QStringLiteral("текст под кодовой страницей %1 не похож на русский (%2)")
                              .arg(chosen)
                              .arg(describe(reading));
    if (better == 0) {
        report.textWarning =
            wrong + QStringLiteral("; ни под 866, ни под 1251 он не читается по-русски; если кодовая "
                                   "страница таблицы известна, задайте её: --codepage N");
        return evidence;
    }
    const QString fixed = codepage::decode(sample.constData(), sample.size(), better)
                              .split(u'\n')
                              .value(reading.exampleLine)
                              .trimmed()
                              .left(40);
    if (requested != 0) {
        report.textWarning =
            wrong + QStringLiteral("; под %1 он читается по-русски («%2»): повторите импорт с --codepage %1")
                        .arg(better)
                        .arg(fixed);
        return evidence;
    }
    table.setCodePage(better);
    evidence.settled = better;
    report.codePage = better;
    report.codePageWhy =
        QStringLiteral("взята вместо %1 (%2): под %1 %3, под %4 текст читается по-русски («%5»); "
                       "другую можно задать: --codepage N")
            .arg(QString::number(chosen), report.codePageWhy,
                 QStringLiteral("текст не похож на русский — ") + describe(reading), QString::number(better),
                 fixed);
    return evidence;
}

// A table with too little text to judge: the folder's other tables of the same header decide.
void settleShortText(paradox::ParadoxTable& table, const Evidence& own, const QMap<int, QStringList>& folder,
                     TableReport& report) {
    const QByteArray& sample = own.sample;
    const int chosen = own.chosen;
    const int letters = count(codepage::decode(sample.constData(), sample.size(), chosen)).outside;
    QList<int> readable;
    for (int codePage : {866, 1251})
        if (readsAsRussian(sample, codePage)) readable << codePage;
    const auto take = [&](int codePage, const QString& why) {
        if (codePage == chosen) return;
        table.setCodePage(codePage);
        report.codePage = codePage;
        report.codePageWhy =
            QStringLiteral("взята вместо %1 (%2): %3").arg(QString::number(chosen), report.codePageWhy, why);
    };
    const QString tooLittle =
        QStringLiteral("текста в таблице мало, чтобы судить по нему самому (знаков не из ASCII: %1)")
            .arg(letters);

    if (folder.size() == 1 && readsAsRussian(sample, folder.firstKey())) {
        const int proved = folder.firstKey();
        take(proved, QStringLiteral("%1, а другие таблицы папки с тем же заголовком (%2) читаются по-русски "
                                    "под %3; под %3 «%4»")
                         .arg(tooLittle, folder.first().join(QStringLiteral(", ")), QString::number(proved),
                              firstWord(sample, proved)));
        return;
    }
    if (folder.isEmpty() && readsAsRussian(sample, chosen) && readable == QList<int>{chosen}) return;

    QString why;
    if (folder.isEmpty()) {
        why = QStringLiteral("других таблиц с тем же заголовком и достаточным текстом в папке нет");
    } else if (folder.size() == 1) {
        why =
            QStringLiteral("а под %1, которой читаются другие таблицы папки с тем же заголовком (%2), он не "
                           "читается по-русски")
                .arg(QString::number(folder.firstKey()), folder.first().join(QStringLiteral(", ")));
    } else {
        QStringList groups;
        for (auto it = folder.cbegin(); it != folder.cend(); ++it)
            groups << QStringLiteral("под %1 — %2")
                          .arg(QString::number(it.key()), it->join(QStringLiteral(", ")));
        why = QStringLiteral("а другие таблицы папки с тем же заголовком читаются по-разному (%1)")
                  .arg(groups.join(QStringLiteral("; ")));
    }
    const int pick = readsAsRussian(sample, chosen) ? chosen
                     : readable.size() == 1         ? readable.first()
                                                    : chosen;
    take(pick, QStringLiteral("под %1 текст не похож на русский, под %2 читается").arg(chosen).arg(pick));
    report.textWarning =
        QStringLiteral("кодовая страница не определена: %1, %2; под 866 «%3», под 1251 «%4»; взята %5 — если "
                       "текст таблицы не такой, повторите импорт с --codepage N")
            .arg(tooLittle, why, firstWord(sample, 866), firstWord(sample, 1251), QString::number(pick));
}

} // namespace

void settleCodePages(const std::vector<paradox::ParadoxTable*>& tables, int requested,
                     QList<TableReport>& reports) {
    std::vector<Evidence> evidence(tables.size());
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i]) evidence[i] = settleByText(*tables[i], requested, reports[qsizetype(i)]);
    if (requested != 0) return; // the administrator has decided
    for (size_t i = 0; i < tables.size(); ++i) {
        if (!tables[i] || !evidence[i].tooShort) continue;
        // What the tables of the same header proved: code page, and the tables that read in it.
        QMap<int, QStringList> folder;
        for (size_t j = 0; j < tables.size(); ++j)
            if (tables[j] && evidence[j].settled != 0 && evidence[j].chosen == evidence[i].chosen)
                folder[evidence[j].settled] << reports[qsizetype(j)].sourceName;
        settleShortText(*tables[i], evidence[i], folder, reports[qsizetype(i)]);
    }
}

} // namespace import

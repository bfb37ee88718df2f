#include "EngineText.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace enginetext {
namespace {

// Messages of the query language that name what they are about: the pattern and its Russian form.
struct Named {
    const char* pattern;
    const char* text;
};
const Named named[] = {
    {"^no such table: (.+)$", "нет таблицы «%1»"},
    {"^no such column: (.+)$", "нет поля «%1»"},
    {"^table (.+) has no column named (.+)$", "в таблице «%1» нет поля «%2»"},
    {"^near \"(.*)\": syntax error$", "ошибка в тексте запроса рядом с «%1»"},
    {"^unrecognized token: \"?(.*?)\"?$", "непонятный знак в тексте запроса: «%1»"},
    {"^incomplete input$", "текст запроса не закончен"},
    {"^no such collation sequence: (.+)$", "нет правила сравнения «%1»"},
    {"^no such function: (.+)$", "нет функции «%1»"},
    {"^ambiguous column name: (.+)$", "поле «%1» есть в нескольких таблицах запроса"},
    {"^no such index: (.+)$", "нет индекса «%1»"},
    {"^(?:table|index) (.+) already exists$", "«%1» уже есть"},
    {"^UNIQUE constraint failed: (.+)$", "такой ключ уже есть (%1)"},
    {"^NOT NULL constraint failed: (.+)$", "поле %1 не может быть пустым"},
};

QString fromPattern(const QString& english) {
    for (const Named& n : named) {
        const QRegularExpressionMatch m = QRegularExpression(QLatin1String(n.pattern)).match(english);
        if (!m.hasMatch()) continue;
        QString text = QString::fromUtf8(n.text);
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            text = text.arg(m.captured(i));
        return text;
    }
    return {};
}

QString byCode(int code) {
    switch (code) {
    case SQLITE_READONLY_DBMOVED:
        return QStringLiteral("файл таблицы переименован или удалён, пока программа с ним работала");
    case SQLITE_READONLY_ROLLBACK:
    case SQLITE_READONLY_RECOVERY:
        return QStringLiteral("незаконченную запись другой копии нельзя отменить: нет права записи в папку "
                              "базы данных");
    case SQLITE_IOERR_NOMEM:
        return QStringLiteral("не хватает памяти");
    case SQLITE_IOERR_LOCK:
    case SQLITE_IOERR_RDLOCK:
    case SQLITE_IOERR_UNLOCK:
        return QStringLiteral("не удалось установить блокировку файла таблицы");
    case SQLITE_CANTOPEN_ISDIR:
        return QStringLiteral("на месте файла таблицы или её журнала стоит папка");
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("такой ключ уже есть");
    }
    switch (code & 0xFF) {
    case SQLITE_ERROR:
        return QStringLiteral("ошибка в запросе к базе данных");
    case SQLITE_INTERNAL:
        return QStringLiteral("внутренняя ошибка движка базы данных");
    case SQLITE_PERM:
        return QStringLiteral("нет права доступа к файлу таблицы");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return QStringLiteral("операция прервана");
    case SQLITE_BUSY:
        return QStringLiteral(
            "таблица занята другим пользователем (запись другой копии программы не закончена)");
    case SQLITE_LOCKED:
        return QStringLiteral("таблица занята другим запросом этой копии программы");
    case SQLITE_NOMEM:
        return QStringLiteral("не хватает памяти");
    case SQLITE_READONLY:
        return QStringLiteral(
            "нет права записи: файл таблицы или папка базы данных доступны только для чтения");
    case SQLITE_IOERR:
        return QStringLiteral("ошибка чтения или записи на диске (нет права на файл журнала или сбой диска)");
    case SQLITE_CORRUPT:
        return QStringLiteral("файл таблицы повреждён");
    case SQLITE_FULL:
        return QStringLiteral("диск заполнен");
    case SQLITE_CANTOPEN:
        return QStringLiteral("не удалось открыть файл таблицы или её журнала");
    case SQLITE_PROTOCOL:
        return QStringLiteral("сбой блокировок файла таблицы");
    case SQLITE_SCHEMA:
        return QStringLiteral("строение таблицы изменилось во время запроса");
    case SQLITE_TOOBIG:
        return QStringLiteral("значение слишком велико");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("нарушено правило таблицы");
    case SQLITE_MISMATCH:
        return QStringLiteral("значение не того типа");
    case SQLITE_MISUSE:
        return QStringLiteral("неверное обращение к базе данных");
    case SQLITE_NOLFS:
        return QStringLiteral("файл слишком велик для этой системы");
    case SQLITE_AUTH:
        return QStringLiteral("доступ запрещён");
    case SQLITE_RANGE:
        return QStringLiteral("номер параметра запроса вне пределов");
    case SQLITE_NOTADB:
        return QStringLiteral("файл не является файлом базы данных");
    }
    return QStringLiteral("сбой базы данных (код %1)").arg(code);
}

} // namespace

QString russian(int code, const QString& english) {
    if ((code & 0xFF) == SQLITE_ERROR || (code & 0xFF) == SQLITE_CONSTRAINT) {
        const QString text = fromPattern(english);
        if (!text.isEmpty()) return text;
    }
    // A query's fault not foreseen above keeps the engine's words: they point at the piece of SQL.
    if (code == SQLITE_ERROR && english != QLatin1String(sqlite3_errstr(SQLITE_ERROR)))
        return QStringLiteral("ошибка в запросе к базе данных (%1)").arg(english);
    return byCode(code);
}

} // namespace enginetext

#pragma once
// The one error the table reader throws: a message in Russian naming the file and the place that is damaged.

#include <QByteArray>
#include <QString>

#include <exception>

namespace paradox {

class ParadoxError : public std::exception {
public:
    explicit ParadoxError(QString message);

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Throws "Файл «name»: what." — every damage report of the reader has this shape.
[[noreturn]] void fail(const QString& fileName, const QString& what);

} // namespace paradox

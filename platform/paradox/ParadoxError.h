#pragma once
// The one error the table reader throws: a message in Russian naming the file and the place that is damaged.

#include <QByteArray>
#include <QString>

#include <exception>

namespace paradox {

class ParadoxError : public std::exception {
public:
    explicit ParadoxError(QString message);

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Throws "Файл «name»: what." — every damage report of the reader has this shape.
[[noreturn]] void fail(const QString& fileName, const QString& what);

} // namespace paradox

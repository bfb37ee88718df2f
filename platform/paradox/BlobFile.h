#pragma once
// The memo file (.MB) of a table: finds the bytes a memo or blob field points at, in a block of its own
// (type 2) or in a block shared by small blobs (type 3), and checks every offset against the file.

#include <QByteArray>
#include <QString>

namespace paradox {

class BlobFile {
public:
    BlobFile() = default;
    BlobFile(const unsigned char* data, qint64 size, QString fileName);

    bool isOpen() const { return data_ != nullptr; }
    const QString& fileName() const { return fileName_; }

    // The `length` bytes the record's reference `offset` points at; `where` names the record and field
    // for the message when the reference or the block is damaged.
    QByteArray read(quint32 offset, quint32 length, const QString& where) const;

private:
    const unsigned char* data_ = nullptr;
    qint64 size_ = 0;
    QString fileName_;
};

} // namespace paradox

#pragma once
// The memo file (.MB) of a table: finds the bytes a memo or blob field points at, in a block of its own
// (type 2) or in a block shared by small blobs (type 3), and checks every offset against the file. A
// damaged reference or a file that ends inside the memo costs only that memo: read() gives what the file
// holds of it and says what is wrong.

#include <QByteArray>
#include <QString>

namespace paradox {

// The bytes a reference gave, and when they are fewer than the record says (none at all when the
// reference is damaged), what is wrong.
struct BlobRead {
    QByteArray bytes;
    QString damage; // empty when the bytes are whole
};

class BlobFile {
public:
    BlobFile() = default;
    BlobFile(const unsigned char* data, qint64 size, QString fileName);

    bool isOpen() const { return data_ != nullptr; }
    const QString& fileName() const { return fileName_; }
    qint64 size() const { return size_; }
    // Whether the file ends inside its last block: its blocks are whole multiples of 4,096 bytes.
    bool isCut() const;

    // The `length` bytes the record's reference `offset` points at, as far as the file holds them.
    BlobRead read(quint32 offset, quint32 length) const;

private:
    const unsigned char* data_ = nullptr;
    qint64 size_ = 0;
    QString fileName_;
};

} // namespace paradox

#pragma once
// The typed parameters of one statement ($1, $2, ... in the order added), kept in the form libpq sends.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace pg {

// The server's type of a parameter (its OID), so that the server never has to guess it.
enum class Type : unsigned { Bool = 16, Bytea = 17, Int8 = 20, Int4 = 23, Text = 25, Date = 1082 };

class Params {
public:
    Params& text(const QString& value);     // a null QString sends NULL
    Params& integer(qint64 value);          // int8
    Params& bytes(const QByteArray& value); // bytea, sent as it is (zero bytes included)
    Params& date(const QDate& value);       // an invalid date sends NULL
    Params& boolean(bool value);
    Params& null(Type type);

    int size() const { return int(types_.size()); }
    const unsigned* types() const { return types_.data(); }
    const char* const* values() const { return pointers_.data(); }
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }

private:
    Params& add(Type type, QByteArray value, bool binary, bool isNull = false);
    void repoint();

    std::vector<QByteArray> data_;
    std::vector<bool> nulls_;
    std::vector<unsigned> types_;
    std::vector<const char*> pointers_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

} // namespace pg

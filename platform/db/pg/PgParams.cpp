/*
 * Turns each value into bytes and appends it to vectors that run in parallel, one entry a
 * parameter, then rebuilds the pointers, so the arrays are ready for libpq after each call. Bytea
 * goes in binary form, the other types as text.
 */
#include "PgParams.h"

namespace pg {

Params& Params::text(const QString& value) {
    return value.isNull() ? null(Type::Text) : add(Type::Text, value.toUtf8(), false);
}

Params& Params::integer(qint64 value) {
    return add(Type::Int8, QByteArray::number(value), false);
}

Params& Params::bytes(const QByteArray& value) {
    return add(Type::Bytea, value, true);
}

Params& Params::date(const QDate& value) {
    return value.isValid() ? add(Type::Date, value.toString(Qt::ISODate).toLatin1(), false)
                           : null(Type::Date);
}

Params& Params::boolean(bool value) {
    return add(Type::Bool, value ? "t" : "f", false);
}

Params& Params::null(Type type) {
    return add(type, QByteArray(), false, true);
}

Params& Params::add(Type type, QByteArray value, bool binary, bool isNull) {
    data_.push_back(std::move(value));
    nulls_.push_back(isNull);
    types_.push_back(unsigned(type));
    lengths_.push_back(int(data_.back().size()));
    formats_.push_back(binary ? 1 : 0);
    repoint();
    return *this;
}

// The byte arrays may move when the vector grows, so the pointers libpq reads are taken afresh.
void Params::repoint() {
    pointers_.clear();
    // A null pointer means NULL to libpq, so an empty value that is not NULL points at this zero
    // byte, with length 0.
    static const char empty = 0;
    for (std::size_t i = 0; i < data_.size(); ++i)
        pointers_.push_back(nulls_[i] ? nullptr : data_[i].isEmpty() ? &empty : data_[i].constData());
}

} // namespace pg

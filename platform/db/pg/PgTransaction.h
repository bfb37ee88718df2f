#pragma once
// One transaction on a connection: everything done while it lives is kept only by commit(); leaving the
// scope any other way (an exception included) rolls it back, so nothing is half-saved.

namespace pg {

class Connection;

class Transaction {
public:
    enum class Kind {
        Write,
        // Reads only, every statement seeing the database as it stood at the first one: a consistent
        // snapshot of every table, while other sessions go on saving.
        Snapshot,
    };
    explicit Transaction(Connection& connection, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& connection_;
    bool open_ = true;
};

} // namespace pg

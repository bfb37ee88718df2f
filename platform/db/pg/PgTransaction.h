#pragma once
// One transaction on a connection: everything done while it lives is kept only by commit(); leaving the
// scope any other way (an exception included) rolls it back, so nothing is half-saved.

namespace pg {

class Connection;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& connection_;
    bool open_ = true;
};

} // namespace pg

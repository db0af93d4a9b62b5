#pragma once
// One transaction on an open connection. From begin() until the object ends
// the connection runs without auto-commit, so the statements run meanwhile
// stand or fall together: commit() makes them stand; anything not committed
// is rolled back when the object ends, and auto-commit is then on again for
// the connection's next user. The connection must outlive the object; not
// thread-safe, one transaction per connection at a time.

#include "base/Result.h"

namespace tw::odbc {

class OdbcConnection;

class Transaction {
public:
    explicit Transaction(OdbcConnection& connection)
        : m_connection(connection)
    {
    }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Turns auto-commit off; the driver's refusal comes back as its error.
    Status begin();
    // Commits what ran since begin(); a refused commit is rolled back and
    // comes back as the driver's error. Auto-commit is on again after it.
    Status commit();

private:
    void rollback();

    OdbcConnection& m_connection;
    bool m_open = false;
};

} // namespace tw::odbc

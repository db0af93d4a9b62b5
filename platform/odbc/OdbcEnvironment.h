#pragma once
// The ODBC 3 environment handle that connections share. It stays allocated
// until the library unloads, which keeps the driver manager's loaded drivers
// between the calls that each open a connection of their own; connections
// hold it too, so state that outlives a call (the read cursor) never depends
// on static destruction order.

#include <sqltypes.h>

#include <memory>

namespace tw::odbc {

class OdbcEnvironment {
public:
    // The shared environment, created on first use; null when the driver
    // manager cannot allocate one. Not thread-safe.
    static std::shared_ptr<OdbcEnvironment> shared();

    ~OdbcEnvironment();
    OdbcEnvironment(const OdbcEnvironment&) = delete;
    OdbcEnvironment& operator=(const OdbcEnvironment&) = delete;

    SQLHENV handle() const { return m_handle; }

private:
    explicit OdbcEnvironment(SQLHENV handle)
        : m_handle(handle)
    {
    }

    SQLHENV m_handle;
};

} // namespace tw::odbc

#pragma once
// The server of the module's account calls.
//
// This computer is never a backup domain controller, so the choice always
// keeps the local computer: the server name stays empty, which the account
// calls read as "this computer". Module state, used under the module lock.

#include <string>

namespace tw::quenra::privileges {

class AccountServer {
public:
    // Makes the choice once per object; later calls do nothing.
    void select() { m_chosen = true; }
    bool chosen() const { return m_chosen; }
    // The chosen server as UTF-16; empty for this computer.
    const std::u16string& server() const { return m_server; }

private:
    bool m_chosen = false;
    std::u16string m_server;
};

} // namespace tw::quenra::privileges

#pragma once
// CAuthUserScope: works in another user's area on the authorization server
// for a while. SwitchTo registers the connection under that user (with this
// computer's name) and switches the session account to it; Restore, or the
// end of the scope, registers the previous user again and switches the
// session account back. Switching to the user already registered, written
// the same way (the comparison is exact), changes nothing.
//
// A scope switches at most once; scopes nest when they end in reverse order.
// A local object on the UI thread, like every use of the client.

#include <QString>

namespace tw::connections {

class CAuthSvrClient;
class SessionAccountSwitch;

class CAuthUserScope {
public:
    // Nothing is switched yet. `client` and `account` must outlive the scope.
    CAuthUserScope(CAuthSvrClient& client, SessionAccountSwitch& account);
    ~CAuthUserScope();
    CAuthUserScope(const CAuthUserScope&) = delete;
    CAuthUserScope& operator=(const CAuthUserScope&) = delete;

    // The result of reloading the session account; false when nothing was
    // switched (the same user, or the scope has switched already). A failed
    // reload still counts as switched.
    bool SwitchTo(const QString& user);
    void Restore();

    bool IsSwitched() const { return m_switched; }

private:
    // Registers the user and makes the session account that user's.
    bool Become(const QString& user);

    CAuthSvrClient& m_client;
    SessionAccountSwitch& m_account;
    bool m_switched = false;
    QString m_savedUser;
};

} // namespace tw::connections

#pragma once
// ScriptSessionCopy: what script preparation and local Perl runs read of the
// session and of the authorization-server link (the logged-on user's name,
// the server address the session holds, the link's port text and the
// server's proxy flag), copied each time the session or the link reports a
// change (a logon, a user switch, a reconnect). The session and the link
// belong to the user-interface thread; the Perl and alarms threads read this
// copy.
//
// Create it on that thread; `session` and `client` must outlive it. It is
// the one change notice of each while it lives. The getters may run on any
// thread.

#include <QMutex>
#include <QString>

namespace tw::access {
class CSessionAccount;
}
namespace tw::connections {
class CAuthSvrClient;
}

namespace tw {

class ScriptSessionCopy {
public:
    ScriptSessionCopy(access::CSessionAccount& session, connections::CAuthSvrClient& client);
    ~ScriptSessionCopy();
    ScriptSessionCopy(const ScriptSessionCopy&) = delete;
    ScriptSessionCopy& operator=(const ScriptSessionCopy&) = delete;

    QString GetUserName() const;
    QString GetServerAddress() const;
    QString GetPort() const;
    bool GetUseAuthSvrProxy() const;

private:
    void follow();

    access::CSessionAccount& m_session;
    connections::CAuthSvrClient& m_client;
    mutable QMutex m_lock;
    // Guarded by m_lock.
    QString m_userName;
    QString m_serverAddress;
    QString m_port;
    bool m_useAuthSvrProxy = false;
};

} // namespace tw

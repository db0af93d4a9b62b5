/*
 * Keeps a locked snapshot of four values read from the session and the client. The constructor
 * hooks both change notices to one refresh routine and runs it once, and each later notice rereads
 * all four, whichever object changed. Getters touch only the snapshot, each locking for itself, so
 * two successive calls can return values from different refreshes.
 */
#include "console/app/ScriptSessionCopy.h"

#include "console/access/SessionAccount.h"
#include "console/app/ThreadTextCopy.h"
#include "console/connections/AuthSvrClient.h"

#include <QMutexLocker>

namespace tw {

ScriptSessionCopy::ScriptSessionCopy(access::CSessionAccount& session, connections::CAuthSvrClient& client)
    : m_session(session)
    , m_client(client)
{
    m_session.SetChangeNotice([this] { follow(); });
    m_client.SetChangeNotice([this] { follow(); });
    follow();
}

ScriptSessionCopy::~ScriptSessionCopy()
{
    // The notices hold this object's pointer, so both are emptied before the members they write to
    // are destroyed.
    m_session.SetChangeNotice({});
    m_client.SetChangeNotice({});
}

QString ScriptSessionCopy::GetUserName() const
{
    const QMutexLocker lock(&m_lock);
    return ThreadTextCopy(m_userName);
}

QString ScriptSessionCopy::GetServerAddress() const
{
    const QMutexLocker lock(&m_lock);
    return ThreadTextCopy(m_serverAddress);
}

QString ScriptSessionCopy::GetPort() const
{
    const QMutexLocker lock(&m_lock);
    return ThreadTextCopy(m_port);
}

bool ScriptSessionCopy::GetUseAuthSvrProxy() const
{
    const QMutexLocker lock(&m_lock);
    return m_useAuthSvrProxy;
}

void ScriptSessionCopy::follow()
{
    // The texts are copied here, on the session's thread, and handed over
    // under the lock: a reader never copies the session's own text while it
    // is being replaced.
    const QString userName = m_session.GetUserName();
    const QString serverAddress = m_session.GetServerAddress();
    const QString port = m_client.GetPort();
    const bool useAuthSvrProxy = m_client.GetUseAuthSvrProxy();
    // Locked only after the reads above, so readers wait just for the assignments and find the
    // four values replaced together.
    const QMutexLocker lock(&m_lock);
    m_userName = userName;
    m_serverAddress = serverAddress;
    m_port = port;
    m_useAuthSvrProxy = useAuthSvrProxy;
}

} // namespace tw

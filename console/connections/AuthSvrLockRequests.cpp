// Locks on shared items and the library-change marks (opcodes 27 to 31).

#include "console/connections/AuthSvrClient.h"

#include "console/core/LogFunctions.h"

#include <algorithm>

namespace tw::connections {

namespace {

// Take, release and force all name an item through this one function, so the three fields that
// identify a lock stay the same in each request. HeldLock compares the same three.
void putItem(net::CAuthSvrMessage& request, std::uint32_t type, const QString& name, const QString& location)
{
    request.Put(authsvr::lock::kItemType, type);
    request.Put(authsvr::lock::kItemName, name.toStdString());
    request.Put(authsvr::lock::kItemLocation, location.toStdString());
}

void putLibrary(net::CAuthSvrMessage& request, std::uint32_t type, const QString& location)
{
    request.Put(authsvr::library_change::kLibraryType, type);
    request.Put(authsvr::library_change::kLibraryLocation, location.toStdString());
}

} // namespace

bool CAuthSvrClient::TakeLock(
    std::uint32_t type, const QString& name, const QString& location, QString& holderUser, QString& holderComputer)
{
    // Without lock support on the link each lock counts as granted. The holder texts are left
    // untouched and nothing is remembered for RetakeLocks.
    if (!m_locksSupported)
        return true;
    putItem(BeginRequest(authsvr::kTakeLock, true), type, name, location);
    if (!SendRequest())
        return false;
    // Read for a refusal as well as for a grant, so the caller can tell the user who holds the
    // item.
    holderUser = QString::fromStdString(m_message.Get(authsvr::lock::kHolderUser));
    holderComputer = QString::fromStdString(m_message.Get(authsvr::lock::kHolderComputer));
    const bool granted = m_message.Get(authsvr::reply::kStatus) != 0;
    const HeldLock held { type, name, location };
    // Taking the same lock twice keeps a single entry, so RetakeLocks asks for it once.
    if (granted && std::find(m_heldLocks.begin(), m_heldLocks.end(), held) == m_heldLocks.end())
        m_heldLocks.push_back(held);
    return granted;
}

void CAuthSvrClient::ReleaseLock(std::uint32_t type, const QString& name, const QString& location)
{
    if (!m_locksSupported)
        return;
    putItem(BeginRequest(authsvr::kReleaseLock, true), type, name, location);
    SendRequest();
    // Forgotten even when the request failed; otherwise RetakeLocks would take back a lock the
    // caller has already given up.
    std::erase(m_heldLocks, HeldLock { type, name, location });
}

void CAuthSvrClient::ForceLock(std::uint32_t type, const QString& name, const QString& location)
{
    if (!m_locksSupported)
        return;
    putItem(BeginRequest(authsvr::kForceLock, true), type, name, location);
    const HeldLock held { type, name, location };
    // Unlike TakeLock this does not look at the status: a completed exchange is enough for the
    // lock to be remembered as held.
    if (SendRequest() && std::find(m_heldLocks.begin(), m_heldLocks.end(), held) == m_heldLocks.end())
        m_heldLocks.push_back(held);
}

// Asks again for each remembered lock after the connection was replaced. Say three are held: the
// first is granted and stays; the second is still listed under this user and computer, so it is
// forced and stays; the third now belongs to someone else, so it is logged and dropped.
void CAuthSvrClient::RetakeLocks()
{
    if (!m_locksSupported)
        return;
    QString error;
    for (auto held = m_heldLocks.begin(); held != m_heldLocks.end();) {
        putItem(BeginRequest(authsvr::kTakeLock, true), held->type, held->name, held->location);
        // A failed exchange ends the pass but keeps this entry and those after it, so a later call
        // can ask for them again.
        if (!Exchange(error))
            return;
        if (m_message.Get(authsvr::reply::kStatus) != 0) {
            ++held;
            continue;
        }
        const QString user = QString::fromStdString(m_message.Get(authsvr::lock::kHolderUser));
        const QString computer = QString::fromStdString(m_message.Get(authsvr::lock::kHolderComputer));
        // The holder has the name and computer given to RegisterUser, so the lock is taken over by
        // force rather than reported as lost.
        if (user == m_user && computer == m_computer) {
            putItem(BeginRequest(authsvr::kForceLock, true), held->type, held->name, held->location);
            if (!Exchange(error))
                return;
            ++held;
            continue;
        }
        LogError(QStringLiteral("Authorization Server"),
            QStringLiteral(
                "The lock on \"%1\" in %2 was lost with the connection: user %3 using computer %4 holds it now.")
                .arg(held->name, held->location, user, computer));
        // erase returns the entry after the removed one, which is why the loop advances only in
        // the branches that keep an entry.
        held = m_heldLocks.erase(held);
    }
}

void CAuthSvrClient::MarkLibraryChange(std::uint32_t type, const QString& location)
{
    if (!m_locksSupported)
        return;
    putLibrary(BeginRequest(authsvr::kMarkLibraryChange, true), type, location);
    SendRequest();
}

// False also covers a failed exchange and a link without lock support, so only true is a definite
// answer.
bool CAuthSvrClient::HasLibraryChanged(std::uint32_t type, const QString& location)
{
    if (!m_locksSupported)
        return false;
    putLibrary(BeginRequest(authsvr::kHasLibraryChanged, true), type, location);
    return SendRequest() && m_message.Get(authsvr::reply::kStatus) != 0;
}

} // namespace tw::connections

/*
 * Passes each lock request on to the authorization-server client and turns the outcome of a lock
 * attempt into a reply; no lock state is kept here.
 */
#include "console/definitions/AuthSvrDefinitionLocks.h"

#include "console/connections/AuthSvrClient.h"

namespace tw::definitions {

LockReply AuthSvrDefinitionLocks::Take(std::uint32_t type, const QString& location, const QString& title)
{
    LockReply reply;
    // The client takes title before location, the reverse of this interface. Both are strings, so
    // the compiler would not notice a swap. The holder names start empty and are filled in through
    // references, which is what lets the code below tell a refusal from a failure.
    if (m_client.TakeLock(type, title, location, reply.holderUser, reply.holderComputer)) {
        reply.status = LockReply::Status::Granted;
        return reply;
    }
    // A refusal names its holder; the client leaves the names untouched
    // when the exchange itself failed.
    reply.status = reply.holderUser.isEmpty() && reply.holderComputer.isEmpty() ? LockReply::Status::Failed
                                                                                : LockReply::Status::Refused;
    return reply;
}

void AuthSvrDefinitionLocks::Release(std::uint32_t type, const QString& location, const QString& title)
{
    m_client.ReleaseLock(type, title, location);
}

void AuthSvrDefinitionLocks::Force(std::uint32_t type, const QString& location, const QString& title)
{
    m_client.ForceLock(type, title, location);
}

void AuthSvrDefinitionLocks::MarkChange(std::uint32_t type, const QString& location)
{
    m_client.MarkLibraryChange(type, location);
}

bool AuthSvrDefinitionLocks::HasChanged(std::uint32_t type, const QString& location)
{
    return m_client.HasLibraryChanged(type, location);
}

} // namespace tw::definitions

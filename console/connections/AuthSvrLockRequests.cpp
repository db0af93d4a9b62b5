// Locks on shared items and the library-change marks (opcodes 27 to 31).

#include "console/connections/AuthSvrClient.h"

namespace tw::connections {

namespace {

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
    if (!m_locksSupported)
        return true;
    putItem(BeginRequest(authsvr::kTakeLock, true), type, name, location);
    if (!SendRequest())
        return false;
    holderUser = QString::fromStdString(m_message.Get(authsvr::lock::kHolderUser));
    holderComputer = QString::fromStdString(m_message.Get(authsvr::lock::kHolderComputer));
    return m_message.Get(authsvr::reply::kStatus) != 0;
}

void CAuthSvrClient::ReleaseLock(std::uint32_t type, const QString& name, const QString& location)
{
    if (!m_locksSupported)
        return;
    putItem(BeginRequest(authsvr::kReleaseLock, true), type, name, location);
    SendRequest();
}

void CAuthSvrClient::ForceLock(std::uint32_t type, const QString& name, const QString& location)
{
    if (!m_locksSupported)
        return;
    putItem(BeginRequest(authsvr::kForceLock, true), type, name, location);
    SendRequest();
}

void CAuthSvrClient::MarkLibraryChange(std::uint32_t type, const QString& location)
{
    if (!m_locksSupported)
        return;
    putLibrary(BeginRequest(authsvr::kMarkLibraryChange, true), type, location);
    SendRequest();
}

bool CAuthSvrClient::HasLibraryChanged(std::uint32_t type, const QString& location)
{
    if (!m_locksSupported)
        return false;
    putLibrary(BeginRequest(authsvr::kHasLibraryChanged, true), type, location);
    return SendRequest() && m_message.Get(authsvr::reply::kStatus) != 0;
}

} // namespace tw::connections

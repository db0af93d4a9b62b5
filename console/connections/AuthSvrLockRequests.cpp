// Locks on shared items and the library-change marks (opcodes 27 to 31).
//
// An item travels as UINT 9 = type, String 8 = name, String 9 = location:
// the layout the authorization server reads. A library is UINT 9 = type and
// String 9 = location.

#include "console/connections/AuthSvrClient.h"

#include "console/connections/AuthSvrOpcodes.h"

namespace tw::connections {

namespace {

constexpr std::uint32_t kTypeSlot = 9; // UINT
constexpr std::uint32_t kNameSlot = 8; // String
constexpr std::uint32_t kLocationSlot = 9; // String

void putItem(net::CAuthSvrMessage& request, std::uint32_t type, const QString& name, const QString& location)
{
    request.PutUInt(kTypeSlot, type);
    request.PutString(kNameSlot, name.toStdString());
    request.PutString(kLocationSlot, location.toStdString());
}

void putLibrary(net::CAuthSvrMessage& request, std::uint32_t type, const QString& location)
{
    request.PutUInt(kTypeSlot, type);
    request.PutString(kLocationSlot, location.toStdString());
}

} // namespace

bool CAuthSvrClient::TakeLock(
    std::uint32_t type, const QString& name, const QString& location, QString& holderUser, QString& holderComputer)
{
    if (!m_locksSupported)
        return true;
    putItem(BeginRequest(opcode::kTakeLock, true), type, name, location);
    if (!SendRequest())
        return false;
    holderUser = QString::fromStdString(m_message.GetString(1));
    holderComputer = QString::fromStdString(m_message.GetString(6));
    return m_message.GetUInt(net::CAuthSvrMessage::kStatusSlot) != 0;
}

void CAuthSvrClient::ReleaseLock(std::uint32_t type, const QString& name, const QString& location)
{
    if (!m_locksSupported)
        return;
    putItem(BeginRequest(opcode::kReleaseLock, true), type, name, location);
    SendRequest();
}

void CAuthSvrClient::ForceLock(std::uint32_t type, const QString& name, const QString& location)
{
    if (!m_locksSupported)
        return;
    putItem(BeginRequest(opcode::kForceLock, true), type, name, location);
    SendRequest();
}

void CAuthSvrClient::MarkLibraryChange(std::uint32_t type, const QString& location)
{
    if (!m_locksSupported)
        return;
    putLibrary(BeginRequest(opcode::kMarkLibraryChange, true), type, location);
    SendRequest();
}

bool CAuthSvrClient::HasLibraryChanged(std::uint32_t type, const QString& location)
{
    if (!m_locksSupported)
        return false;
    putLibrary(BeginRequest(opcode::kHasLibraryChanged, true), type, location);
    return SendRequest() && m_message.GetUInt(net::CAuthSvrMessage::kStatusSlot) != 0;
}

} // namespace tw::connections

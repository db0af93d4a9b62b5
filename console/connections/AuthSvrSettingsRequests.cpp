// The registered user's settings, the user registration and the list of
// registered users (opcodes 1, 3, 5, 7, 9 and 13).

#include "console/connections/AuthSvrClient.h"

#include "console/connections/AuthSvrOpcodes.h"
#include "console/connections/WireTexts.h"

namespace tw::connections {

namespace {

constexpr std::uint32_t kKeySlot = 3; // String
constexpr std::uint32_t kValueSlot = 0; // UINT or String

} // namespace

std::uint32_t CAuthSvrClient::RegGetInt(const QString& key, std::uint32_t defaultValue)
{
    net::CAuthSvrMessage& request = BeginRequest(opcode::kRegGetInt);
    request.PutString(kKeySlot, key.toStdString());
    request.PutUInt(kValueSlot, defaultValue);
    return SendRequest() ? m_message.GetUInt(kValueSlot) : defaultValue;
}

QString CAuthSvrClient::RegGetString(const QString& key, const QString& defaultValue)
{
    net::CAuthSvrMessage& request = BeginRequest(opcode::kRegGetString);
    request.PutString(kKeySlot, key.toStdString());
    request.PutString(kValueSlot, defaultValue.toStdString());
    return SendRequest() ? QString::fromStdString(m_message.GetString(kValueSlot)) : defaultValue;
}

bool CAuthSvrClient::RegSetInt(const QString& key, std::uint32_t value)
{
    net::CAuthSvrMessage& request = BeginRequest(opcode::kRegSetInt);
    request.PutString(kKeySlot, key.toStdString());
    request.PutUInt(kValueSlot, value);
    return SendRequest();
}

bool CAuthSvrClient::RegSetString(const QString& key, const QString& value)
{
    net::CAuthSvrMessage& request = BeginRequest(opcode::kRegSetString);
    request.PutString(kKeySlot, key.toStdString());
    request.PutString(kValueSlot, value.toStdString());
    return SendRequest();
}

bool CAuthSvrClient::RegisterUser(const QString& user, const QString& computer)
{
    m_user = user;
    m_computer = computer;
    net::CAuthSvrMessage& request = BeginRequest(opcode::kRegisterUser);
    request.PutString(1, user.toStdString());
    request.PutString(6, computer.toStdString());
    SendRequest();
    return true;
}

bool CAuthSvrClient::GetUsers(QStringList& addresses, QStringList& computers, QStringList& users)
{
    BeginRequest(opcode::kGetUsers, true);
    const bool replied = SendRequest();
    addresses = replied ? FromWireTexts(m_message.GetStringArray(3)) : QStringList();
    computers = replied ? FromWireTexts(m_message.GetStringArray(2)) : QStringList();
    users = replied ? FromWireTexts(m_message.GetStringArray(1)) : QStringList();
    return true;
}

} // namespace tw::connections

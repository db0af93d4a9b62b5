// The registered user's settings, the user registration and the list of
// registered users (opcodes 1, 3, 5, 7, 9 and 13).

#include "console/connections/AuthSvrClient.h"

#include "console/connections/WireTexts.h"

namespace tw::connections {

namespace {

} // namespace

// The default travels with the request and is also the local answer when the exchange fails, so
// the caller gets a usable value either way but cannot tell which case it was.
std::uint32_t CAuthSvrClient::RegGetInt(const QString& key, std::uint32_t defaultValue)
{
    net::CAuthSvrMessage& request = BeginRequest(authsvr::kRegGetInt);
    request.Put(authsvr::setting::kEntry, key.toStdString());
    request.Put(authsvr::setting::kIntValue, defaultValue);
    return SendRequest() ? m_message.Get(authsvr::setting::kIntValue) : defaultValue;
}

// Works as RegGetInt does, with the default sent along and returned on a failed exchange. An empty
// text in the reply is returned as it is and not replaced by the default.
QString CAuthSvrClient::RegGetString(const QString& key, const QString& defaultValue)
{
    net::CAuthSvrMessage& request = BeginRequest(authsvr::kRegGetString);
    request.Put(authsvr::setting::kEntry, key.toStdString());
    request.Put(authsvr::setting::kTextValue, defaultValue.toStdString());
    return SendRequest() ? QString::fromStdString(m_message.Get(authsvr::setting::kTextValue)) : defaultValue;
}

// True needs both a completed exchange and a nonzero status in the reply, so false does not tell a
// lost link from a refused value.
bool CAuthSvrClient::RegSetInt(const QString& key, std::uint32_t value)
{
    net::CAuthSvrMessage& request = BeginRequest(authsvr::kRegSetInt);
    request.Put(authsvr::setting::kEntry, key.toStdString());
    request.Put(authsvr::setting::kIntValue, value);
    return SendRequest() && m_message.Get(authsvr::reply::kStatus) != 0;
}

bool CAuthSvrClient::RegSetString(const QString& key, const QString& value)
{
    net::CAuthSvrMessage& request = BeginRequest(authsvr::kRegSetString);
    request.Put(authsvr::setting::kEntry, key.toStdString());
    request.Put(authsvr::setting::kTextValue, value.toStdString());
    return SendRequest() && m_message.Get(authsvr::reply::kStatus) != 0;
}

bool CAuthSvrClient::RegisterUser(const QString& user, const QString& computer)
{
    // Kept before the request is sent and whatever becomes of it: RetakeLocks compares a lock's
    // holder with these two to recognise its own locks.
    m_user = user;
    m_computer = computer;
    net::CAuthSvrMessage& request = BeginRequest(authsvr::kRegisterUser);
    request.Put(authsvr::register_user::kUserName, user.toStdString());
    request.Put(authsvr::register_user::kComputerName, computer.toStdString());
    SendRequest();
    return true;
}

bool CAuthSvrClient::GetUsers(QStringList& addresses, QStringList& computers, QStringList& users)
{
    BeginRequest(authsvr::kGetUsers, true);
    const bool replied = SendRequest();
    // The lists are replaced in each case. A failed exchange shows as three empty lists, not in
    // the return value, so old entries never remain in the caller's lists.
    addresses = replied ? FromWireTexts(m_message.Get(authsvr::get_users::kAddresses)) : QStringList();
    computers = replied ? FromWireTexts(m_message.Get(authsvr::get_users::kComputerNames)) : QStringList();
    users = replied ? FromWireTexts(m_message.Get(authsvr::get_users::kUserNames)) : QStringList();
    return true;
}

} // namespace tw::connections

// Files of the user and system-wide areas (opcodes 11 and 12) and the logon
// checks built on the accounts file.

#include "console/connections/AuthSvrClient.h"

#include "console/connections/AuthSvrOpcodes.h"
#include "console/connections/WireTexts.h"

#include "common/text/BlockStringArray.h"
#include "platform/hostinfo/HostInfo.h"

#include <algorithm>
#include <array>

namespace tw::connections {

namespace {

constexpr std::uint32_t kSystemFlagSlot = 0; // BOOL
constexpr std::uint32_t kSecurityFileSlot = 1; // BOOL
constexpr std::uint32_t kFileNameSlot = 4; // String
constexpr std::uint32_t kLinesSlot = 0; // StringArray
constexpr std::uint32_t kErrorCodeSlot = 0; // UINT

const QString kUserAccountsFile = QStringLiteral("User Accounts.txt");

// The files the server keeps as security files when they are written to the
// system-wide area: accounts, profiles and tokens.
bool isSecurityFile(bool system, const QString& fileName)
{
    static const std::array<QString, 3> kSecurityFiles
        = { kUserAccountsFile, QStringLiteral("User Profiles.txt"), QStringLiteral("User Tokens.txt") };
    return system && std::find(kSecurityFiles.begin(), kSecurityFiles.end(), fileName) != kSecurityFiles.end();
}

} // namespace

bool CAuthSvrClient::ReadFileReply(bool system, const QString& fileName, QString& error, std::uint32_t& errorCode)
{
    net::CAuthSvrMessage& request = BeginRequest(opcode::kReadFile, true);
    request.PutBool(kSystemFlagSlot, system);
    request.PutString(kFileNameSlot, fileName.toStdString());
    if (!Transact(error))
        return false;
    errorCode = m_message.GetUInt(kErrorCodeSlot);
    return ReplyStatus(error);
}

bool CAuthSvrClient::ReadFile(
    bool system, const QString& fileName, QStringList& lines, QString& error, std::uint32_t& errorCode)
{
    const bool read = ReadFileReply(system, fileName, error, errorCode);
    lines = FromWireTexts(m_message.GetStringArray(kLinesSlot));
    return read;
}

bool CAuthSvrClient::ReadFileLines(bool system, const QString& fileName, QStringList& lines, QString& error)
{
    std::uint32_t errorCode = 0;
    return ReadFile(system, fileName, lines, error, errorCode);
}

bool CAuthSvrClient::ReadFileBuffer(
    bool system, const QString& fileName, text::CBlockStringArray& block, QString& error, std::uint32_t& errorCode)
{
    block.Reset();
    const bool read = ReadFileReply(system, fileName, error, errorCode);
    m_message.GetStringBlock(kLinesSlot, block);
    return read;
}

bool CAuthSvrClient::ReadAccountsFile(QStringList& lines, QString& error)
{
    return ReadFileLines(true, kUserAccountsFile, lines, error);
}

bool CAuthSvrClient::WriteFile(bool system, const QString& fileName, const QStringList& lines, QString& error)
{
    const hostinfo::CHostInfo& host = hostinfo::GetHostInfo();
    net::CAuthSvrMessage& request = BeginRequest(opcode::kWriteFile, true);
    request.PutBool(kSystemFlagSlot, system);
    request.PutString(kFileNameSlot, fileName.toStdString());
    request.PutStringArray(kLinesSlot, ToWireTexts(lines));
    request.PutBool(kSecurityFileSlot, isSecurityFile(system, fileName));
    request.PutString(1, host.GetUserName());
    request.PutString(6, host.GetComputerName());
    return Transact(error) && ReplyStatus(error);
}

bool CAuthSvrClient::ValidateUser(
    const QString& user, const QString& /*password*/, bool /*checkPassword*/, QString& /*profileName*/, QString& error)
{
    QStringList lines;
    if (!ReadAccountsFile(lines, error))
        return false;
    // The account list is built by the accounts code; until it exists no
    // account can be found, so no user passes.
    error = QStringLiteral("No entry found for \"%1\"").arg(user);
    return false;
}

bool CAuthSvrClient::GetProfile(const QString& /*profileName*/, CAccessProfile& /*profile*/, QString& error)
{
    // The access profiles are loaded by the accounts code; until it exists
    // the list is empty.
    error = QStringLiteral("Profile not found.");
    return false;
}

} // namespace tw::connections

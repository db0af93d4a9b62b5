// Files of the user and system-wide areas (opcodes 11 and 12) and the logon
// checks built on the accounts file.

#include "console/connections/AuthSvrClient.h"

#include "console/connections/WireTexts.h"

#include "console/access/AccessEntries.h"

#include "common/net/Md5Digest.h"
#include "common/text/BlockStringArray.h"
#include "platform/hostinfo/HostInfo.h"

#include <algorithm>
#include <array>

namespace tw::connections {

namespace {

// These names serve both sides: the logon and profile reads below ask for the files by them, and
// isSecurityFile uses them to mark writes, so a renamed file stays recognised in both places.
const QString kUserAccountsFile = QStringLiteral("User Accounts.txt");
const QString kUserProfilesFile = QStringLiteral("User Profiles.txt");

// A file's lines may hold any text: they travel as UTF-16 rather than
// Latin-1, which would turn every character above U+00FF into '?'.
constexpr bool kUnicodeLines = true;

// The files the server keeps as security files when they are written to the
// system-wide area: accounts, profiles and tokens.
bool isSecurityFile(bool system, const QString& fileName)
{
    // Names are compared exactly, case included, so "user accounts.txt" would count as an ordinary
    // file.
    static const std::array<QString, 3> kSecurityFiles
        = { kUserAccountsFile, kUserProfilesFile, QStringLiteral("User Tokens.txt") };
    // The area decides first: "User Tokens.txt" written to the user area gives false, while the
    // same name in the system-wide area gives true.
    return system && std::find(kSecurityFiles.begin(), kSecurityFiles.end(), fileName) != kSecurityFiles.end();
}

} // namespace

// Makes the exchange for both ReadFile and ReadFileBuffer and leaves the reply in m_message, from
// which each of them takes the lines in its own form. They must do so before another request goes
// out.
bool CAuthSvrClient::ReadFileReply(bool system, const QString& fileName, QString& error, std::uint32_t& errorCode)
{
    net::CAuthSvrMessage& request = BeginRequest(authsvr::kReadFile, true, kUnicodeLines);
    request.Put(authsvr::file::kSystemArea, system);
    request.Put(authsvr::file::kFileName, fileName.toStdString());
    if (!Transact(error))
        return false;
    // Taken before the status is judged, so the caller also gets the cause of a refused read. When
    // the exchange itself fails, errorCode keeps the value the caller gave it.
    errorCode = m_message.Get(authsvr::file::kErrorCause);
    return ReplyStatus(error);
}

bool CAuthSvrClient::ReadFile(
    bool system, const QString& fileName, QStringList& lines, QString& error, std::uint32_t& errorCode)
{
    const bool read = ReadFileReply(system, fileName, error, errorCode);
    // The lines are set whatever the outcome, so a caller must go by the return value and not by
    // whether the list is empty.
    lines = FromWireTexts(m_message.Get(authsvr::file::kLines));
    return read;
}

bool CAuthSvrClient::ReadFileLines(bool system, const QString& fileName, QStringList& lines, QString& error)
{
    // Starts at zero because ReadFileReply leaves it unset when no reply comes; the cause is then
    // dropped, and the caller has only the error text.
    std::uint32_t errorCode = 0;
    return ReadFile(system, fileName, lines, error, errorCode);
}

bool CAuthSvrClient::ReadFileBuffer(
    bool system, const QString& fileName, text::CBlockStringArray& block, QString& error, std::uint32_t& errorCode)
{
    // Emptied before the exchange, so strings from an earlier read cannot be mixed up with this
    // one. The block is then filled directly from the message, without a QStringList in between.
    block.Reset();
    const bool read = ReadFileReply(system, fileName, error, errorCode);
    m_message.GetStringBlock(authsvr::file::kLines.index, block);
    return read;
}

bool CAuthSvrClient::ReadAccountsFile(QStringList& lines, QString& error)
{
    return ReadFileLines(true, kUserAccountsFile, lines, error);
}

bool CAuthSvrClient::WriteFile(bool system, const QString& fileName, const QStringList& lines, QString& error)
{
    const hostinfo::CHostInfo& host = hostinfo::GetHostInfo();
    net::CAuthSvrMessage& request = BeginRequest(authsvr::kWriteFile, true, kUnicodeLines);
    request.Put(authsvr::file::kSystemArea, system);
    request.Put(authsvr::file::kFileName, fileName.toStdString());
    request.Put(authsvr::file::kLines, ToWireTexts(lines));
    // The console works out this mark itself from area and name; callers of WriteFile have no say
    // in it.
    request.Put(authsvr::file::kSecurityFile, isSecurityFile(system, fileName));
    request.Put(authsvr::file::kWindowsUser, host.GetUserName());
    request.Put(authsvr::file::kComputerName, host.GetComputerName());
    // Two different failures end here: Transact fails when the exchange does, ReplyStatus when the
    // server answers with a refusal. The status is looked at only after a completed exchange.
    return Transact(error) && ReplyStatus(error);
}

// Reads the accounts file anew on every call and does the checks here in the console. Without
// checkPassword an existing entry is enough. The profile name is set only on success, so on
// failure the caller's value stays as it was.
bool CAuthSvrClient::ValidateUser(
    const QString& user, const QString& password, bool checkPassword, QString& profileName, QString& error)
{
    QStringList lines;
    if (!ReadAccountsFile(lines, error))
        return false;
    // The parser and the password check both stay inside the try, since either may need the
    // digest; its exception becomes an ordinary error text instead of reaching the caller.
    try {
        const std::vector<access::CUserAccount> accounts
            = access::ParseUserAccounts(lines, QStringLiteral("User Accounts"), kUserAccountsFile);
        const access::CUserAccount* account = access::FindUserAccount(accounts, user);
        if (!account) {
            error = QStringLiteral("No entry found for \"%1\"").arg(user);
            return false;
        }
        if (checkPassword && !access::CheckAccountPassword(accounts, user, password)) {
            error = QStringLiteral("Invalid password entered.");
            return false;
        }
        profileName = account->GetProfile();
    } catch (const net::DigestUnavailable& unavailable) {
        // Neither the entries nor the password can be checked without the digest.
        error = QString::fromStdString(unavailable.what());
        return false;
    }
    return true;
}

bool CAuthSvrClient::GetProfile(const QString& profileName, access::CAccessProfile& profile, QString& error)
{
    QStringList lines;
    QString readError;
    std::vector<access::CAccessProfile> profiles;
    try {
        // A failed read does not end the call: profiles stays empty, the lookup finds nothing and
        // the caller gets "Profile not found." The read's own text stays in readError.
        if (ReadFileLines(true, kUserProfilesFile, lines, readError))
            profiles = access::ParseAccessProfiles(lines, false, QStringLiteral("Account Profiles"), kUserProfilesFile);
    } catch (const net::DigestUnavailable& unavailable) {
        error = QString::fromStdString(unavailable.what());
        return false;
    }
    const access::CAccessProfile* found = access::FindAccessProfile(profiles, profileName);
    if (!found) {
        error = QStringLiteral("Profile not found.");
        return false;
    }
    // Copied out because the parsed profiles last only as long as this call.
    profile = *found;
    return true;
}

} // namespace tw::connections

#pragma once
// Reading the entries of the account and profile files: the field lines
// ("NNN : <value>"), the entries up to their "@" lines with their entry
// checksums, and the look-ups by name (without regard to case). An entry
// with a wrong checksum or an empty name is left out, as the stored files
// expect, and one Errors-tab line names it and the file. Used by the lists
// and by the authorization-server client's logon checks.

#include "console/access/AccessProfile.h"
#include "console/access/UserAccount.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace tw::access {

// The code a line begins with and the value after its first " : "; -1 for
// a line without " : ".
int ReadFieldLine(const QString& line, QString& value);
// A number field's value; 0 when it is no number.
std::uint32_t FieldNumber(const QString& value);
void LogDroppedEntry(const QString& listTitle, const QString& name, const QString& fileName);
// Logs under the list's title that no entry of the file was read because
// their checksums could not be made (the reason: MD5 refused).
void LogUncheckedEntries(const QString& listTitle, const QString& fileName, const QString& reason);

// The parsers throw net::DigestUnavailable where MD5 is refused: no entry
// is then taken, as none can be checked.
// The accounts of the lines of "User Accounts.txt" in file order.
std::vector<CUserAccount> ParseUserAccounts(
    const QStringList& lines, const QString& listTitle, const QString& fileName);
// The privilege string a profile is completed with: kPrivilegeCount
// characters, "1" at 87 to 94, and for the master profile also at 95 to 97.
QString DefaultPrivileges(bool master);
// The profiles of the lines of a profile file in file order; a privilege
// string shorter than the default is extended with the default's tail
// (101 characters, "1" at 87 to 94, and for the master also at 95 to 97).
std::vector<CAccessProfile> ParseAccessProfiles(
    const QStringList& lines, bool master, const QString& listTitle, const QString& fileName);

// The first account of that name, or null.
const CUserAccount* FindUserAccount(const std::vector<CUserAccount>& accounts, const QString& name);
// True when an account of that name holds the password's digest.
bool CheckAccountPassword(const std::vector<CUserAccount>& accounts, const QString& name, const QString& password);
// The first profile of that title, or null.
const CAccessProfile* FindAccessProfile(const std::vector<CAccessProfile>& profiles, const QString& title);

} // namespace tw::access

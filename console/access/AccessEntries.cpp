/*
 * Rebuilds accounts and profiles from field lines. Each parser collects the fields in one working
 * entry until an "@" line closes it, then compares the stored checksum with one made from the
 * entry, and either appends the entry or logs it as dropped. The working entry and the checksum
 * are cleared before the next entry begins. The look-ups then search the resulting vectors by name
 * or title.
 */
#include "console/access/AccessEntries.h"

#include "console/access/AccountDigest.h"

#include "console/core/LogFunctions.h"

#include <algorithm>

namespace tw::access {
namespace {

constexpr QLatin1String kSeparator(" : ");

// Compares whole names without trimming. The account and profile look-ups and the password check
// share it, so they agree on which names are equal.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Sets the field of the code; false for codes that are no field.
bool setField(CUserAccount& a, int code, const QString& value)
{
    // Converted up front for text fields too; that does no harm, as a value that is no number just
    // gives 0.
    const std::uint32_t number = FieldNumber(value);
    switch (code) {
    case 100:
        a.SetUserName(value);
        break;
    case 101:
        a.SetPasswordDigest(value);
        break;
    case 102:
        a.SetProfile(value);
        break;
    case 104:
        a.SetBaseAccount(value);
        break;
    case 106:
        a.SetManageOwnSettings(number != 0);
        break;
    case 107:
        a.SetAccountType(number);
        break;
    case 108:
        a.SetAgentDefinitionsType(number);
        break;
    case 109:
        a.SetAgentDefinitionsAccount(value);
        break;
    case 110:
        a.SetCannotChangePassword(number != 0);
        break;
    case 111:
        a.SetDictionaryChecking(number != 0);
        break;
    case 112:
        a.SetMustChangePassword(number != 0);
        break;
    case 113:
        a.SetPasswordNeverExpires(number != 0);
        break;
    case 114:
        a.SetPasswordTime(number);
        break;
    case 115:
        a.SetLockoutDuration(number);
        break;
    case 116:
        a.SetHistoryLength(number);
        break;
    case 117:
        a.SetLockoutAfter(number);
        break;
    case 118:
        a.SetMaximumAge(number);
        break;
    case 119:
        a.SetMinimumAge(number);
        break;
    case 120:
        a.SetMinimumLength(number);
        break;
    case 121:
        a.SetLocked(number != 0);
        break;
    case 122:
        a.SetDisabled(number != 0);
        break;
    case 123:
        a.SetFailedLogons(number);
        break;
    case 124:
        a.SetLockoutTime(number);
        break;
    case 125:
        a.SetPasswordHistory(value);
        break;
    case 130:
        a.SetGroupFilter(value);
        break;
    case 131:
        a.SetAgentFilter(value);
        break;
    case 140:
        a.SetConnectionLimit(number);
        break;
    case 141:
        a.SetComment(value);
        break;
    // Unknown codes, and the -1 of a line without a separator, end here and leave the account
    // unchanged.
    default:
        return false;
    }
    return true;
}

// Only a line that is exactly "#" is skipped here. A line such as "# note" goes on to
// ReadFieldLine, which returns -1 for it.
bool isSkipped(const QString& line)
{
    return line.isEmpty() || line == QLatin1String("#");
}

} // namespace

// Splits at the first separator, so "141 : a : b" gives 141 and the value "a : b". Without a
// separator, value is left untouched. A line that has one but begins with no digit gives code 0,
// which neither parser uses.
int ReadFieldLine(const QString& line, QString& value)
{
    const qsizetype at = line.indexOf(kSeparator);
    if (at < 0)
        return -1;
    value = line.mid(at + kSeparator.size());
    qsizetype digits = 0;
    // Nine digits at most keep the number within int: 999999999 still fits, while ten digits might
    // not.
    while (digits < line.size() && digits < 9 && line.at(digits).isDigit())
        ++digits;
    return line.left(digits).toInt();
}

// Blanks around the number are accepted. Negative numbers and those above 4294967295 give 0 as
// well, so a flag field with such a value reads as off.
std::uint32_t FieldNumber(const QString& value)
{
    return value.trimmed().toUInt();
}

// The name decides the message: an entry without one is reported as nameless, whether or not its
// checksum would match.
void LogDroppedEntry(const QString& listTitle, const QString& name, const QString& fileName)
{
    LogError(listTitle,
        name.isEmpty() ? QStringLiteral("An entry without a name in \"%1\" was left out.").arg(fileName)
                       : QStringLiteral("The entry \"%1\" in \"%2\" was left out: its checksum does not match.")
                             .arg(name, fileName));
}

void LogUncheckedEntries(const QString& listTitle, const QString& fileName, const QString& reason)
{
    LogError(listTitle, QStringLiteral("The entries of \"%1\" were not read: %2").arg(fileName, reason));
}

// An account is taken only at its "@" line, so the order of the field lines before it does not
// matter. The checksum is made from the user name and the profile.
std::vector<CUserAccount> ParseUserAccounts(const QStringList& lines, const QString& listTitle, const QString& fileName)
{
    std::vector<CUserAccount> accounts;
    CUserAccount working;
    QString checksum;
    for (const QString& line : lines) {
        if (isSkipped(line))
            continue;
        if (line == QLatin1String("@")) {
            // The empty name is tested first, so no checksum is made for a nameless entry.
            if (!working.GetUserName().isEmpty()
                && EntryChecksum(working.GetUserName(), working.GetProfile()) == checksum)
                accounts.push_back(working);
            else
                LogDroppedEntry(listTitle, working.GetUserName(), fileName);
            // Without these resets, a field or checksum missing from the next entry would be taken
            // over from this one.
            working.ResetToDefaults();
            checksum.clear();
            continue;
        }
        QString value;
        const int code = ReadFieldLine(line, value);
        // The checksum is no account field and is held aside until the "@" line. The codes differ
        // by file: in a profile, 102 is the checksum and 103 a token.
        if (code == 103)
            checksum = value;
        else
            setField(working, code, value);
    }
    return accounts;
}

std::vector<CAccessProfile> ParseAccessProfiles(
    const QStringList& lines, bool master, const QString& listTitle, const QString& fileName)
{
    const QString defaults = DefaultPrivileges(master);
    std::vector<CAccessProfile> profiles;
    CAccessProfile working;
    QString checksum;
    for (const QString& line : lines) {
        if (isSkipped(line))
            continue;
        if (line == QLatin1String("@")) {
            // The checksum is compared with the privilege string as stored, so the missing tail
            // may be added only afterwards.
            if (!working.GetTitle().isEmpty()
                && EntryChecksum(working.GetTitle(), working.GetPrivilegeString()) == checksum) {
                const QString& stored = working.GetPrivilegeString();
                // A stored string of 95 characters covers the numbers 0 to 94. For the master
                // profile it gets "111000" for 95 to 100, for others "000000". Characters already
                // stored are not changed.
                if (stored.size() < defaults.size())
                    working.SetPrivilegeString(stored + defaults.mid(stored.size()));
                // The flag is worked out from the privilege string, so this has to follow the
                // completion.
                working.UpdateAllAgentsFlag();
                profiles.push_back(working);
            } else {
                LogDroppedEntry(listTitle, working.GetTitle(), fileName);
            }
            working.Reset();
            checksum.clear();
            continue;
        }
        QString value;
        switch (ReadFieldLine(line, value)) {
        case 100:
            working.SetTitle(value);
            break;
        case 101:
            working.SetPrivilegeString(value);
            break;
        case 102:
            checksum = value;
            break;
        // Tokens are added one by one, so a profile can have several of these lines.
        case 103:
            working.AddToken(value);
            break;
        case 104:
            working.SetEnabled(FieldNumber(value) != 0);
            break;
        default:
            break;
        }
    }
    return profiles;
}

// The pointer refers into the given vector and holds only while that vector exists and its
// elements are not moved.
const CUserAccount* FindUserAccount(const std::vector<CUserAccount>& accounts, const QString& name)
{
    const auto found = std::find_if(
        accounts.begin(), accounts.end(), [&](const CUserAccount& a) { return sameName(a.GetUserName(), name); });
    return found == accounts.end() ? nullptr : &*found;
}

// Looks at each account of that name, not just the first that FindUserAccount would return. The
// digest of the typed password is made once, before the search.
bool CheckAccountPassword(const std::vector<CUserAccount>& accounts, const QString& name, const QString& password)
{
    const QString digest = PasswordDigest(password);
    return std::any_of(accounts.begin(), accounts.end(), [&](const CUserAccount& a) {
        return sameName(a.GetUserName(), name) && SameDigest(a.GetPasswordDigest(), digest);
    });
}

// As with accounts, the first match wins when titles differ only in case, and the pointer refers
// into the given vector.
const CAccessProfile* FindAccessProfile(const std::vector<CAccessProfile>& profiles, const QString& title)
{
    const auto found = std::find_if(
        profiles.begin(), profiles.end(), [&](const CAccessProfile& p) { return sameName(p.GetTitle(), title); });
    return found == profiles.end() ? nullptr : &*found;
}

QString DefaultPrivileges(bool master)
{
    QString privileges(CAccessProfile::kPrivilegeCount, QLatin1Char('0'));
    // Both ends are included: 8 privileges are set for an ordinary profile and 11 for the master.
    // kPrivilegeCount must stay above 97 for these positions to exist.
    for (int number = 87; number <= (master ? 97 : 94); ++number)
        privileges[number] = QLatin1Char('1');
    return privileges;
}

} // namespace tw::access

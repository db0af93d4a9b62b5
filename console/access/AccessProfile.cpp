/*
 * Keeps the rights of a profile as a string of "0" and "1" characters, indexed by privilege
 * number. HasPrivilege is the common test, and positions beyond the string count as not granted.
 * RightsTable supplies the groups and names, from which the lists, the description and the Perl
 * block are made. CanConnectTo turns agent type bits into a privilege number and asks the same
 * test.
 */
#include "console/access/AccessProfile.h"

#include "console/access/RightsTable.h"
#include "console/core/Privilege.h"
#include "console/scripts/ScriptValue.h"

#include "common/net/AgentPlatformNames.h"
#include "common/text/StringArrayJoin.h"

#include <algorithm>

namespace tw::access {
namespace {

using shell::Privilege;

// Joined without a blank, so a suffix has to bring its own.
QString displayName(const RightsRow& row)
{
    return QString::fromUtf8(row.name) + QString::fromUtf8(row.suffix);
}

QString quotedPerl(const QString& text)
{
    scripts::CScriptValue value(text);
    return QLatin1Char('"') + value.GetPerlEscaped() + QLatin1Char('"');
}

// The privilege of a connect to an agent of these bits: the number, -1 when
// no privilege is needed, -2 for an unknown combination.
int connectPrivilege(std::uint32_t typeBits, std::uint32_t subtypeBits)
{
    // Whole values are compared, not single bits, so 2 and 8 together (10) are unknown. The
    // subtype matters only for type 4.
    switch (typeBits) {
    case 2:
        return int(Privilege::ConnectWindows);
    case 8:
        return int(Privilege::ConnectVms);
    case 16:
        return int(Privilege::ConnectAs400);
    case 4:
        switch (subtypeBits) {
        case 0x800:
            return int(Privilege::ConnectDigitalUnix);
        case 0x1000:
            return int(Privilege::ConnectSolaris);
        case 0x2000:
            return int(Privilege::ConnectHpUx);
        case 0x4000:
            return int(Privilege::ConnectAix);
        case 0x8000:
            return int(Privilege::ConnectLinux);
        case 0x200000:
            return -1;
        default:
            return -2;
        }
    default:
        return -2;
    }
}

} // namespace

void CAccessProfile::InitNew()
{
    // The reset comes first so that it cannot replace the new title.
    ResetToDefaults();
    m_title = QStringLiteral("<New Profile>");
}

// Replaces only the title and the privilege string; the string is taken at whatever length it has,
// and tokens and the enabled state stay.
void CAccessProfile::Set(const QString& title, const QString& privileges)
{
    m_title = title;
    m_privileges = privileges;
}

void CAccessProfile::Assign(const CAccessProfile& other)
{
    m_enabled = other.m_enabled;
    m_title = other.m_title;
    m_privileges = other.m_privileges;
    m_tokens = other.m_tokens;
}

// With a string of 95 characters, number 95 is simply not granted. Only "1" grants; any other
// character does not.
bool CAccessProfile::HasPrivilege(int number) const
{
    return number >= 0 && number < m_privileges.size() && m_privileges.at(number) == QLatin1Char('1');
}

// The string does not grow: a number beyond its end is ignored, even when granting.
void CAccessProfile::SetPrivilege(int number, bool granted)
{
    if (number >= 0 && number < m_privileges.size())
        m_privileges[number] = granted ? QLatin1Char('1') : QLatin1Char('0');
}

// Builds a new string of full length, so it also works on a short one and sets positions that have
// no row in the table.
void CAccessProfile::GrantAll()
{
    m_privileges = QString(kPrivilegeCount, QLatin1Char('1'));
}

// Only numbers listed in the table count; a "0" at any other position does not matter.
bool CAccessProfile::HasAllPrivileges() const
{
    const auto rows = RightsTable();
    return std::all_of(rows.begin(), rows.end(), [this](const RightsRow& row) { return HasPrivilege(row.number); });
}

// The result has a fixed length, however short the string is, and positions without a table row
// stay 0. Row numbers index it directly, so they must lie below kPrivilegeCount.
std::vector<int> CAccessProfile::GetPrivilegeFlags() const
{
    std::vector<int> flags(kPrivilegeCount, 0);
    for (const RightsRow& row : RightsTable())
        flags[std::size_t(row.number)] = HasPrivilege(row.number) ? 1 : 0;
    return flags;
}

// A short vector gives an equally short string, whose missing positions read as not granted. Flags
// beyond kPrivilegeCount are dropped.
void CAccessProfile::SetPrivileges(const std::vector<int>& flags)
{
    m_privileges.clear();
    for (std::size_t i = 0; i < flags.size() && i < std::size_t(kPrivilegeCount); ++i)
        m_privileges += flags[i] != 0 ? QLatin1Char('1') : QLatin1Char('0');
}

// Groups appear in the order of their first row, and both lists share the same index.
void CAccessProfile::GetPrivilegeList(QStringList& groups, std::vector<bool>& systemLevels) const
{
    groups.clear();
    systemLevels.clear();
    for (const RightsRow& row : RightsTable()) {
        const QString group = QString::fromUtf8(row.group);
        const qsizetype at = groups.indexOf(group);
        if (at < 0) {
            groups.append(group);
            systemLevels.push_back(row.systemLevel);
        } else if (row.systemLevel) {
            // One system-level row is enough to mark the whole group, wherever it stands among the
            // group's rows.
            systemLevels[std::size_t(at)] = true;
        }
    }
}

std::vector<int> CAccessProfile::FindPrivilegesInGroup(const QString& group) const
{
    std::vector<int> numbers;
    for (const RightsRow& row : RightsTable())
        if (QString::fromUtf8(row.group) == group)
            numbers.push_back(row.number);
    return numbers;
}

// The four lists run in parallel: the same index means the same right in each. An unknown group
// leaves them all empty.
void CAccessProfile::GetPrivilegeTree(const QString& group, std::vector<int>& numbers, std::vector<bool>& granted,
    QStringList& names, std::vector<bool>& systemLevels) const
{
    numbers.clear();
    granted.clear();
    names.clear();
    systemLevels.clear();
    for (const RightsRow& row : RightsTable()) {
        if (QString::fromUtf8(row.group) != group)
            continue;
        numbers.push_back(row.number);
        granted.push_back(HasPrivilege(row.number));
        names.append(displayName(row));
        systemLevels.push_back(row.systemLevel);
    }
}

QStringList CAccessProfile::DescribePrivileges() const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const RightsRow& row : RightsTable()) {
        const QString text = QStringLiteral("(%1) %2").arg(QString::fromUtf8(row.group), displayName(row));
        pairs.emplace_back(text.toStdString(), HasPrivilege(row.number) ? "Yes" : "No");
    }
    // Sorted while text and answer are still one pair, as sorting the separate arrays would tear
    // them apart. The texts are compared as QString, not by their UTF-8 bytes.
    std::sort(pairs.begin(), pairs.end(),
        [](const auto& a, const auto& b) { return QString::fromStdString(a.first) < QString::fromStdString(b.first); });
    text::CStringArrayEx texts;
    text::CStringArrayEx answers;
    for (auto& [text, answer] : pairs) {
        texts.push_back(std::move(text));
        answers.push_back(std::move(answer));
    }
    // The joined lines are read back from texts, which JoinPairs changes in place.
    text::JoinPairs(texts, answers, std::nullopt);
    QStringList lines;
    for (const std::string& line : texts)
        lines.append(QString::fromStdString(line));
    return lines;
}

// Takes in each number from ConnectWindows to ConnectLinux, so that range of the enum must hold
// connect privileges only. The setters here do not renew the flag, so call this after changing
// privileges.
void CAccessProfile::UpdateAllAgentsFlag()
{
    m_allAgentTypes = true;
    for (int number = int(Privilege::ConnectWindows); number <= int(Privilege::ConnectLinux); ++number)
        m_allAgentTypes = m_allAgentTypes && HasPrivilege(number);
}

// Adds the rights as a Perl hash below the first line with the profile directive, which itself
// stays in place. A script without the directive is left unchanged.
void CAccessProfile::WritePerlProfile(QStringList& script) const
{
    qsizetype marker = -1;
    for (qsizetype i = 0; i < script.size() && marker < 0; ++i)
        if (scripts::FindDirective(script.at(i), u"@{{INCLUDE_PROFILE") >= 0)
            marker = i;
    if (marker < 0)
        return;
    const QString hash = QStringLiteral("UserProfile");
    QStringList rows;
    for (const RightsRow& row : RightsTable())
        rows.append(QStringLiteral("$%1{%2}{%3} = %4;")
                        .arg(hash, quotedPerl(QString::fromUtf8(row.group)), quotedPerl(displayName(row)),
                            HasPrivilege(row.number) ? QStringLiteral("1") : QStringLiteral("0")));
    // Sorting the finished lines keeps a group's rights together and makes the output independent
    // of the table's order.
    rows.sort(Qt::CaseSensitive);
    QStringList block { QStringLiteral("#"), QStringLiteral("#   User Profile."), QStringLiteral("#"),
        QStringLiteral("my %") + hash + QStringLiteral(" = ();"), QStringLiteral("#") };
    block += rows;
    block.append(QStringLiteral("#"));
    // The position moves on with i; inserting each line at marker + 1 would reverse the block.
    for (qsizetype i = 0; i < block.size(); ++i)
        script.insert(marker + 1 + i, block.at(i));
}

bool CAccessProfile::CanConnectTo(
    std::uint32_t typeBits, std::uint32_t subtypeBits, bool expectProxy, QString& error) const
{
    const QString typeName = QString::fromUtf8(net::AgentTypeName(typeBits));
    // Set before any check, so error holds text even when the result is true; callers must go by
    // the return value. A refusal for a missing privilege at the end uses this text.
    error = subtypeBits != 0
        ? QStringLiteral("No access to: %1 (%2)").arg(typeName, QString::fromUtf8(net::AgentSubtypeName(subtypeBits)))
        : QStringLiteral("No access to: %1").arg(typeName);
    // Tested as a single bit and before the agent types, so for a proxy server neither the subtype
    // nor a privilege plays a part.
    if ((typeBits & kProxyServerType) != 0) {
        if (expectProxy)
            return true;
        error = QStringLiteral("Connected to a proxy server, not an agent.");
        return false;
    }
    if (expectProxy) {
        error = QStringLiteral("Connected to an agent, not a proxy server.");
        return false;
    }
    const int privilege = connectPrivilege(typeBits, subtypeBits);
    if (privilege == -1)
        return true;
    if (privilege == -2) {
        // Both values are merged into eight hexadecimal digits: type 4 with subtype 0x100 shows as
        // 00000104.
        error = QStringLiteral("Error: unknown agent type %1")
                    .arg(QString::number(typeBits | subtypeBits, 16).toUpper().rightJustified(8, QLatin1Char('0')));
        return false;
    }
    return HasPrivilege(privilege);
}

} // namespace tw::access

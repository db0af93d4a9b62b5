#pragma once
// CAccessProfile: what the users of one access profile may do: a title, a
// string of privilege flags indexed by privilege number ("1" granted, "0"
// not; normally 101 characters, numbers 0 to 100), and the titles of the
// tokens it gives. Numbers beyond the string's end are not granted, and
// setting one there changes nothing. The rows of RightsTable name the
// privileges.

#include "console/core/Privilege.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tw::access {

class CAccessProfile {
public:
    static constexpr int kPrivilegeCount = 101;
    // The type bit of a proxy server in an agent's type word.
    static constexpr std::uint32_t kProxyServerType = 0x200;

    // Everything empty or 0.
    CAccessProfile() = default;

    // Title "<New Profile>", no privileges, no tokens, not enabled.
    void InitNew();
    void Set(const QString& title, const QString& privileges);
    // Copies enabled, title, privileges and tokens, not the all-agent-types flag.
    void Assign(const CAccessProfile& other);
    void CopyFrom(const CAccessProfile& other) { Assign(other); }
    void ResetToDefaults() { *this = CAccessProfile(); }
    // Enabled, title, privileges and tokens as a fresh profile's; the
    // all-agent-types flag stays.
    void Reset() { CopyFrom(CAccessProfile()); }

    bool HasPrivilege(int number) const;
    bool HasPrivilege(shell::Privilege privilege) const { return HasPrivilege(static_cast<int>(privilege)); }

    // The rights the definitions managers and the application's commands test.
    bool CanManageUserAccess() const { return HasPrivilege(shell::Privilege::ManageUserAccessControl); }
    bool CanEditUserAccess() const { return CanManageUserAccess(); }
    bool CanSaveDisplays() const { return HasPrivilege(shell::Privilege::SaveDisplays); }
    bool CanDefineAlarms() const { return HasPrivilege(shell::Privilege::DefineAlarms); }
    bool CanEditAlarms() const { return CanDefineAlarms(); }
    bool CanDefineTasks() const { return HasPrivilege(shell::Privilege::DefineTasks); }
    bool CanDefineSchedules() const { return HasPrivilege(shell::Privilege::DefineSchedules); }
    bool CanDefineReports() const { return HasPrivilege(shell::Privilege::DefineReports); }
    bool CanRunTasks() const { return HasPrivilege(shell::Privilege::RunTasks); }
    bool CanDefineIntegrationClasses() const { return HasPrivilege(shell::Privilege::MessageClasses); }
    bool CanEditIntegrationClasses() const { return CanDefineIntegrationClasses(); }
    bool CanDefineTelnetClients() const { return HasPrivilege(shell::Privilege::DefineTelnetClients); }
    bool CanEditTelnetClients() const { return CanDefineTelnetClients(); }
    bool CanDefineRemoteDesktops() const { return HasPrivilege(shell::Privilege::DefineRemoteDesktops); }
    bool CanEditRemoteDesktops() const { return CanDefineRemoteDesktops(); }
    bool CanDefineDosCommands() const { return HasPrivilege(shell::Privilege::DefineDosCommands); }
    bool CanEditDosCommands() const { return CanDefineDosCommands(); }
    void SetPrivilege(int number, bool granted);
    // kPrivilegeCount characters "1".
    void GrantAll();
    // True when every row of the rights table is granted.
    bool HasAllPrivileges() const;
    const QString& GetPrivilegeString() const { return m_privileges; }
    void SetPrivilegeString(const QString& privileges) { m_privileges = privileges; }
    // kPrivilegeCount flags by number: the profile's for the table's rows, 0 elsewhere.
    std::vector<int> GetPrivilegeFlags() const;
    // One character per flag ("1" for non-zero), at most kPrivilegeCount.
    void SetPrivileges(const std::vector<int>& flags);

    // The distinct groups in table order, each with the OR of its rows'
    // system-level flags.
    void GetPrivilegeList(QStringList& groups, std::vector<bool>& systemLevels) const;
    // The numbers of the rows of a group (exact comparison).
    std::vector<int> FindPrivilegesInGroup(const QString& group) const;
    // For the rows of a group in table order: number, whether the profile
    // grants it, display name and system level.
    void GetPrivilegeTree(const QString& group, std::vector<int>& numbers, std::vector<bool>& granted,
        QStringList& names, std::vector<bool>& systemLevels) const;
    // "(group) name..: Yes" per row, sorted by the row text, aligned.
    QStringList DescribePrivileges() const;

    // Set when numbers 50 to 58 are all granted (53 has no row).
    void UpdateAllAgentsFlag();
    bool IsAllAgentTypes() const { return m_allAgentTypes; }

    // After the first line holding "@{{INCLUDE_PROFILE" inserts the Perl
    // hash %UserProfile of every row ({group}{display name} = 1 or 0),
    // Perl-escaped and sorted; without such a line nothing changes.
    void WritePerlProfile(QStringList& script) const;

    // Whether this profile may connect to an agent (or proxy server) of the
    // type and subtype bits; false with the reason in `error`.
    bool CanConnectTo(std::uint32_t typeBits, std::uint32_t subtypeBits, bool expectProxy, QString& error) const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QStringList& GetTokens() const { return m_tokens; }
    void SetTokens(const QStringList& tokens) { m_tokens = tokens; }
    void AddToken(const QString& token) { m_tokens.append(token); }

    bool operator==(const CAccessProfile&) const = default;

private:
    bool m_allAgentTypes = false;
    bool m_enabled = false;
    QString m_privileges;
    QString m_title;
    QStringList m_tokens;
};

} // namespace tw::access

#pragma once
// CUserAccounts: the list "User Accounts", kept in the definition file of
// kind 9 ("User Accounts.txt") in the system-wide area. There is no cache:
// each user loads the list, changes it and saves it back whole.
//
// File layout, per account in list order, after the header:
//   "NNN : <value>"  one line per field, in this code order: 100 user name,
//                    101 password digest, 102 profile, 103 entry checksum,
//                    104 base account, 107 account type, 108 agent-definitions
//                    type, 106 manage own settings, 109 agent-definitions
//                    account, 110-120 the password policy, 121 locked,
//                    122 disabled, 123 failed logons, 124 lockout time,
//                    125 password history, 130 group filter, 131 agent
//                    filter, 140 connection limit, 141 comment
//   "@"              end of the account
// then the trailer with the file checksum. The entry checksum is the digest
// text of "{{<user name>}} <profile>". An account whose checksum does not
// match, or without a user name, is dropped, and one Errors-tab line names it
// and the file.
//
// Look-ups compare user names without regard to case; Serialize's selection
// is exact. UI thread only.

#include "console/access/UserAccount.h"
#include "console/core/EventLogSink.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"

#include <vector>

namespace tw::access {

class UserAccountEditor;

class CUserAccounts final : public definitions::CDefinitionList {
public:
    static constexpr const char* kTitle = "User Accounts";
    static constexpr definitions::KindInfo kKind { definitions::kUserAccounts, kTitle, definitions::KindArea::System,
        "@", definitions::TitleMatch::NoCase, definitions::FolderOrder::Store, false, true, 0, "user account" };

    // Empty. `services` must outlive the list, and `auditLog` too where it
    // is given: the lists that create and edit accounts need one.
    explicit CUserAccounts(definitions::CDefinitionServices& services, tools::EventLogSink* auditLog = nullptr);

    // Load reads the file from the system-wide area and parses it; a
    // missing file is an empty list. False with the error when the read
    // failed. Where MD5 is refused no entry can be checked: ParseLines then
    // keeps the accounts as they were, clears valid, logs why under the
    // list's title and gives false.
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    void Serialize(const QStringList& names, QStringList& lines) const;
    void SerializeAll(QStringList& lines) const override;
    // User names only: accounts have no folders or access lines.
    void DescribeEntries(QList<definitions::EntryFacts>& facts) const override;

    bool Exists(const QString& name) const { return FindAccount(name) != nullptr; }
    // The first account of that name, or null.
    const CUserAccount* FindAccount(const QString& name) const;
    QString GetProfileName(const QString& name) const;
    // True when an account of that name holds the password's digest.
    bool CheckPassword(const QString& name, const QString& password) const;

    void Add(const CUserAccount& account) { m_accounts.push_back(account); }
    // Copies over the first account of that name; nothing when there is none.
    void Replace(const QString& name, const CUserAccount& account);
    void Remove(const QString& name);
    // The names of the normal (kNormal) or mirror (kMirror) accounts.
    void GetNamesOfType(std::uint32_t type, QStringList& names) const;
    const CUserAccount& GetAt(int index) const { return m_accounts.at(std::size_t(index)); }
    // The names accepted by the last parse.
    const QStringList& GetLoadedNames() const { return m_loadedNames; }

    // The nine operations.
    int GetCount() const override { return int(m_accounts.size()); }
    // Run the "User Access" dialog registered for kUserAccounts on a new
    // account or the named one, and write an audit entry of the change
    // (information, category 3; event 5 "KOR account Created" with the new
    // values, event 4 "KOR account modified" with the values before the
    // change). Without the dialog or the audit log they log that and answer
    // false. A new password (for Edit: one that differs from the dialog's
    // placeholder) is digested into the account, with the time of now.
    bool New() override;
    bool Edit(const QString& title) override;
    int GetTitles(QStringList& titles) const override;

private:
    UserAccountEditor* Editor() const;
    void Audit(std::uint32_t eventId, const QString& what, const CUserAccount& account) const;

    tools::EventLogSink* m_auditLog;
    std::vector<CUserAccount> m_accounts;
    QStringList m_loadedNames;
};

} // namespace tw::access

#pragma once
// CUserAccount: one logon account of the console, an entry of the list
// "User Accounts" (CUserAccounts). Times are seconds since 1 January 1970;
// the checks that depend on "now" take it from the caller's injected clock.
//
// Password history: digests joined by ",", newest first; it keeps every
// digest ever added, and only its first history-length entries count.
// Lockout: each failed logon counts; reaching the lockout-after value stamps
// the lockout time, which holds for the lockout duration (minutes),
// inclusive. Expiry: "must change" expires at once; "never expires" or a
// password time of 0 never expire; otherwise the maximum age (days) ends
// the password.

#include <QString>

#include <cstdint>

namespace tw::access {

class CUserAccount {
public:
    enum AccountType : std::uint32_t { kNormal = 0, kMirror = 1 };

    // The defaults of a fresh account.
    CUserAccount() = default;

    // Defaults with the user name "<New Account>".
    void InitNew();
    void ResetToDefaults() { *this = CUserAccount(); }
    void Assign(const CUserAccount& other) { *this = other; }
    void CopyFrom(const CUserAccount& other) { *this = other; }

    void AddToHistory(const QString& digest);
    // A new password: its digest joins the history and becomes the password
    // digest, the password time becomes `now` and the failed logons 0.
    void TakePassword(const QString& digest, std::int64_t now);
    bool IsInHistory(const QString& digest) const;
    void ClearFailedLogons();
    void CountFailedLogon(std::int64_t now);
    bool IsLockedOut(std::int64_t now) const;
    bool IsPasswordExpired(std::int64_t now) const;

    bool IsMirror() const { return m_accountType == kMirror; }
    bool IsNormal() const { return m_accountType == kNormal; }
    // Whether the account keeps agent definitions of its own (from no other account).
    bool HasOwnAgentDefinitions() const { return m_agentDefinitionsType == 0; }

    bool operator==(const CUserAccount&) const = default;
    // Whether any field differs from the other account's.
    bool Differs(const CUserAccount& other) const { return !(*this == other); }

    // Fields, in the order of the file lines' codes.
    bool GetManageOwnSettings() const { return m_manageOwnSettings; }
    void SetManageOwnSettings(bool value) { m_manageOwnSettings = value; }
    const QString& GetBaseAccount() const { return m_baseAccount; }
    void SetBaseAccount(const QString& value) { m_baseAccount = value; }
    const QString& GetAgentDefinitionsAccount() const { return m_agentDefinitionsAccount; }
    void SetAgentDefinitionsAccount(const QString& value) { m_agentDefinitionsAccount = value; }
    const QString& GetPasswordDigest() const { return m_passwordDigest; }
    void SetPasswordDigest(const QString& value) { m_passwordDigest = value; }
    const QString& GetProfile() const { return m_profile; }
    void SetProfile(const QString& value) { m_profile = value; }
    const QString& GetUserName() const { return m_userName; }
    void SetUserName(const QString& value) { m_userName = value; }
    const QString& GetComment() const { return m_comment; }
    void SetComment(const QString& value) { m_comment = value; }
    std::uint32_t GetAgentDefinitionsType() const { return m_agentDefinitionsType; }
    void SetAgentDefinitionsType(std::uint32_t value) { m_agentDefinitionsType = value; }
    std::uint32_t GetAccountType() const { return m_accountType; }
    void SetAccountType(std::uint32_t value) { m_accountType = value; }
    const QString& GetGroupFilter() const { return m_groupFilter; }
    void SetGroupFilter(const QString& value) { m_groupFilter = value; }
    const QString& GetAgentFilter() const { return m_agentFilter; }
    void SetAgentFilter(const QString& value) { m_agentFilter = value; }
    bool GetCannotChangePassword() const { return m_cannotChangePassword; }
    void SetCannotChangePassword(bool value) { m_cannotChangePassword = value; }
    bool GetDictionaryChecking() const { return m_dictionaryChecking; }
    void SetDictionaryChecking(bool value) { m_dictionaryChecking = value; }
    bool GetMustChangePassword() const { return m_mustChangePassword; }
    void SetMustChangePassword(bool value) { m_mustChangePassword = value; }
    bool GetPasswordNeverExpires() const { return m_passwordNeverExpires; }
    void SetPasswordNeverExpires(bool value) { m_passwordNeverExpires = value; }
    std::uint32_t GetPasswordTime() const { return m_passwordTime; }
    void SetPasswordTime(std::uint32_t value) { m_passwordTime = value; }
    std::uint32_t GetLockoutDuration() const { return m_lockoutDuration; }
    void SetLockoutDuration(std::uint32_t value) { m_lockoutDuration = value; }
    std::uint32_t GetHistoryLength() const { return m_historyLength; }
    void SetHistoryLength(std::uint32_t value) { m_historyLength = value; }
    std::uint32_t GetLockoutAfter() const { return m_lockoutAfter; }
    void SetLockoutAfter(std::uint32_t value) { m_lockoutAfter = value; }
    std::uint32_t GetMaximumAge() const { return m_maximumAge; }
    void SetMaximumAge(std::uint32_t value) { m_maximumAge = value; }
    std::uint32_t GetMinimumAge() const { return m_minimumAge; }
    void SetMinimumAge(std::uint32_t value) { m_minimumAge = value; }
    std::uint32_t GetMinimumLength() const { return m_minimumLength; }
    void SetMinimumLength(std::uint32_t value) { m_minimumLength = value; }
    const QString& GetPasswordHistory() const { return m_passwordHistory; }
    void SetPasswordHistory(const QString& value) { m_passwordHistory = value; }
    std::uint32_t GetConnectionLimit() const { return m_connectionLimit; }
    void SetConnectionLimit(std::uint32_t value) { m_connectionLimit = value; }
    bool GetLocked() const { return m_locked; }
    void SetLocked(bool value) { m_locked = value; }
    bool GetDisabled() const { return m_disabled; }
    void SetDisabled(bool value) { m_disabled = value; }
    std::uint32_t GetFailedLogons() const { return m_failedLogons; }
    void SetFailedLogons(std::uint32_t value) { m_failedLogons = value; }
    std::uint32_t GetLockoutTime() const { return m_lockoutTime; }
    void SetLockoutTime(std::uint32_t value) { m_lockoutTime = value; }

private:
    bool m_manageOwnSettings = false;
    QString m_baseAccount;
    QString m_agentDefinitionsAccount;
    QString m_passwordDigest;
    QString m_profile;
    QString m_userName;
    QString m_comment;
    std::uint32_t m_agentDefinitionsType = 0;
    std::uint32_t m_accountType = kNormal;
    QString m_groupFilter;
    QString m_agentFilter;
    bool m_cannotChangePassword = false;
    bool m_dictionaryChecking = false;
    bool m_mustChangePassword = false;
    bool m_passwordNeverExpires = true;
    std::uint32_t m_passwordTime = 0;
    std::uint32_t m_lockoutDuration = 60;
    std::uint32_t m_historyLength = 10;
    std::uint32_t m_lockoutAfter = 5;
    std::uint32_t m_maximumAge = 30;
    std::uint32_t m_minimumAge = 0;
    std::uint32_t m_minimumLength = 6;
    QString m_passwordHistory;
    std::uint32_t m_connectionLimit = 0;
    bool m_locked = false;
    bool m_disabled = false;
    std::uint32_t m_failedLogons = 0;
    std::uint32_t m_lockoutTime = 0;
};

} // namespace tw::access

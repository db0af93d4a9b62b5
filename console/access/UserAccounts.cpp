/*
 * Holds the accounts in memory in list order, fills them from the lines of the definition file and
 * writes them back in the same field layout. New and Edit share one path: get the dialog and audit
 * log, run the dialog on a copy, digest a changed password, then update the list and write the
 * audit entry. Cancelling the dialog or failing to digest ends that path before the list or the
 * audit log is touched. Both change the list in memory and leave saving to the caller.
 */
#include "console/access/UserAccounts.h"

#include "console/access/AccessEntries.h"
#include "console/access/AccessFileLines.h"
#include "console/access/AccountDigest.h"
#include "console/access/UserAccountEditor.h"
#include "console/definitions/DefinitionServices.h"

#include "common/net/Md5Digest.h"
#include "console/core/EventLogWriter.h"
#include "console/core/LogFunctions.h"

#include <algorithm>
#include <optional>

namespace tw::access {
namespace {

// The digest of a password being set; none, with the reason logged under
// the list's title, where MD5 is refused.
std::optional<QString> newPasswordDigest(const QString& password, const QString& listTitle)
{
    try {
        return PasswordDigest(password);
    } catch (const net::DigestUnavailable& unavailable) {
        LogError(
            listTitle, QStringLiteral("The password was not set: %1").arg(QString::fromStdString(unavailable.what())));
        // An empty optional, not an empty text, marks the refusal, so callers can tell it from a
        // digest and stop.
        return std::nullopt;
    }
}

using definitions::CDefinitionList;

// Appends one account at index, which each call receives in turn, and closes it with the kind's
// end marker. The calls follow the file's field order, which is not ascending: 106 comes after
// 108.
void writeAccount(const CUserAccount& a, QStringList& lines, qsizetype& index)
{
    WriteFieldLine(100, a.GetUserName(), lines, index);
    WriteFieldLine(101, a.GetPasswordDigest(), lines, index);
    WriteFieldLine(102, a.GetProfile(), lines, index);
    WriteFieldLine(103, EntryChecksum(a.GetUserName(), a.GetProfile()), lines, index);
    WriteFieldLine(104, a.GetBaseAccount(), lines, index);
    WriteFieldLine(107, a.GetAccountType(), lines, index);
    WriteFieldLine(108, a.GetAgentDefinitionsType(), lines, index);
    WriteFieldLine(106, std::uint32_t(a.GetManageOwnSettings()), lines, index);
    WriteFieldLine(109, a.GetAgentDefinitionsAccount(), lines, index);
    WriteFieldLine(110, std::uint32_t(a.GetCannotChangePassword()), lines, index);
    WriteFieldLine(111, std::uint32_t(a.GetDictionaryChecking()), lines, index);
    WriteFieldLine(112, std::uint32_t(a.GetMustChangePassword()), lines, index);
    WriteFieldLine(113, std::uint32_t(a.GetPasswordNeverExpires()), lines, index);
    WriteFieldLine(114, a.GetPasswordTime(), lines, index);
    WriteFieldLine(115, a.GetLockoutDuration(), lines, index);
    WriteFieldLine(116, a.GetHistoryLength(), lines, index);
    WriteFieldLine(117, a.GetLockoutAfter(), lines, index);
    WriteFieldLine(118, a.GetMaximumAge(), lines, index);
    WriteFieldLine(119, a.GetMinimumAge(), lines, index);
    WriteFieldLine(120, a.GetMinimumLength(), lines, index);
    WriteFieldLine(121, std::uint32_t(a.GetLocked()), lines, index);
    WriteFieldLine(122, std::uint32_t(a.GetDisabled()), lines, index);
    WriteFieldLine(123, a.GetFailedLogons(), lines, index);
    WriteFieldLine(124, a.GetLockoutTime(), lines, index);
    WriteFieldLine(125, a.GetPasswordHistory(), lines, index);
    WriteFieldLine(130, a.GetGroupFilter(), lines, index);
    WriteFieldLine(131, a.GetAgentFilter(), lines, index);
    WriteFieldLine(140, a.GetConnectionLimit(), lines, index);
    WriteFieldLine(141, a.GetComment(), lines, index);
    CDefinitionList::AppendLine(QLatin1StringView(CUserAccounts::kKind.endMarker), lines, index);
}

} // namespace

CUserAccounts::CUserAccounts(definitions::CDefinitionServices& services, tools::EventLogSink* auditLog)
    : CDefinitionList(services, kKind)
    , m_auditLog(auditLog)
{
}

bool CUserAccounts::ParseLines(definitions::DefinitionLoadProgress*, const QStringList& lines)
{
    // The parsed list is assigned after ParseUserAccounts returns, so an exception from it leaves
    // both the accounts and the loaded names of the previous parse in place.
    try {
        m_accounts = ParseUserAccounts(lines, Contents(), FileName());
    } catch (const net::DigestUnavailable& unavailable) {
        // The accounts stay as they were: none of the lines can be checked.
        LogUncheckedEntries(Contents(), FileName(), QString::fromStdString(unavailable.what()));
        SetValid(false);
        return false;
    }
    // A snapshot of this parse: Add, Replace and Remove do not update it, so after an edit it can
    // differ from what GetTitles gives.
    m_loadedNames.clear();
    for (const CUserAccount& account : m_accounts)
        m_loadedNames.append(account.GetUserName());
    return LogLoaded(Contents(), m_loadedNames);
}

void CUserAccounts::Serialize(const QStringList& names, QStringList& lines) const
{
    // The outer loop runs over the accounts, so the output keeps list order whatever the order of
    // names. A name given twice writes its account once, and a name without an account writes
    // nothing.
    WriteFileLines(lines, Contents(), QString(), [&](qsizetype& index) {
        for (const CUserAccount& account : m_accounts)
            if (names.contains(account.GetUserName()))
                writeAccount(account, lines, index);
    });
}

void CUserAccounts::SerializeAll(QStringList& lines) const
{
    // Selecting by the list's own titles makes the exact comparison in Serialize match every
    // account.
    QStringList names;
    GetTitles(names);
    Serialize(names, lines);
}

void CUserAccounts::DescribeEntries(QList<definitions::EntryFacts>& facts) const
{
    facts.clear();
    for (const CUserAccount& account : m_accounts)
        facts.append({ account.GetUserName(), QString(), {} });
}

const CUserAccount* CUserAccounts::FindAccount(const QString& name) const
{
    return FindUserAccount(m_accounts, name);
}

QString CUserAccounts::GetProfileName(const QString& name) const
{
    const CUserAccount* account = FindAccount(name);
    // An unknown account and an account without a profile both give an empty text; Exists tells
    // them apart.
    return account ? account->GetProfile() : QString();
}

bool CUserAccounts::CheckPassword(const QString& name, const QString& password) const
{
    return CheckAccountPassword(m_accounts, name, password);
}

// The account is found by its old name and overwritten in place, so it keeps its position in the
// list and may carry a new name.
void CUserAccounts::Replace(const QString& name, const CUserAccount& account)
{
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
        [&](const CUserAccount& a) { return definitions::SameTitle(kKind, a.GetUserName(), name); });
    if (found != m_accounts.end())
        *found = account;
}

void CUserAccounts::Remove(const QString& name)
{
    // Unlike Replace, which stops at the first match, this erases every account whose name matches
    // without regard to case.
    std::erase_if(
        m_accounts, [&](const CUserAccount& a) { return definitions::SameTitle(kKind, a.GetUserName(), name); });
}

void CUserAccounts::GetNamesOfType(std::uint32_t type, QStringList& names) const
{
    names.clear();
    for (const CUserAccount& account : m_accounts)
        if (account.GetAccountType() == type)
            names.append(account.GetUserName());
}

int CUserAccounts::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CUserAccount& account : m_accounts)
        titles.append(account.GetUserName());
    return int(titles.size());
}

UserAccountEditor* CUserAccounts::Editor() const
{
    // New and Edit call this before anything else, so a missing dialog or audit log is logged
    // before the user has typed anything.
    UserAccountEditor* editor = GetServices().EditorOrLog<UserAccountEditor>(kKind.kind, Contents(), kKind.editorName);
    // An account change that cannot be audited is not made.
    if (editor && !m_auditLog) {
        LogError(Contents(), QStringLiteral("No event log is available for the account audit."));
        return nullptr;
    }
    return editor;
}

void CUserAccounts::Audit(std::uint32_t eventId, const QString& what, const CUserAccount& account) const
{
    // The parts become one line, such as "KOR account Created, Username = ann, Profile = ops, Base
    // account = main".
    const QStringList lines { what, QStringLiteral("Username = ") + account.GetUserName(),
        QStringLiteral("Profile = ") + account.GetProfile(),
        QStringLiteral("Base account = ") + account.GetBaseAccount() };
    // The log is dereferenced unchecked: call this after Editor() has given a dialog, which it
    // does when the log is present.
    tools::CEventLogWriter(*m_auditLog)
        .Report(tools::EventType::Information, 3, eventId, lines.join(QStringLiteral(", ")));
}

bool CUserAccounts::New()
{
    UserAccountEditor* editor = Editor();
    if (!editor)
        return false;
    QStringList names;
    GetTitles(names);
    CUserAccount account;
    account.InitNew();
    UserAccessAnswers answers;
    if (!editor->Run(account, true, names, answers))
        return false;
    // A new account has no stored password to keep, so the text is digested without comparing it
    // with the placeholder.
    const std::optional<QString> digest = newPasswordDigest(answers.password, Contents());
    if (!digest)
        return false;
    CUserAccount created = answers.account;
    // Done on the dialog's copy before Add, so the stored account already has its digest, first
    // history entry and password time.
    created.TakePassword(*digest, GetServices().Now().toSecsSinceEpoch());
    Add(created);
    Audit(5, QStringLiteral("KOR account Created"), created);
    return true;
}

bool CUserAccounts::Edit(const QString& title)
{
    UserAccountEditor* editor = Editor();
    const CUserAccount* found = FindAccount(title);
    if (!editor || !found)
        return false;
    // A copy, because found points into the account vector and would dangle if the list were
    // reloaded or grew while the dialog is open. It also preserves the values from before the
    // change for the audit entry.
    const CUserAccount stored = *found;
    QStringList names;
    GetTitles(names);
    UserAccessAnswers answers;
    if (!editor->Run(stored, false, names, answers))
        return false;
    // Stays empty when the password field still shows its placeholder; that later selects the
    // branch that keeps the stored digest.
    std::optional<QString> digest;
    if (answers.password != answers.placeholder) {
        digest = newPasswordDigest(answers.password, Contents());
        if (!digest)
            return false;
    }
    // Written once nothing can stop the edit any more, so a cancelled dialog or a refused digest
    // leaves no entry.
    Audit(4, QStringLiteral("KOR account modified"), stored);
    CUserAccount changed = answers.account;
    if (digest)
        changed.TakePassword(*digest, GetServices().Now().toSecsSinceEpoch());
    else
        changed.SetPasswordDigest(stored.GetPasswordDigest());
    // Looks up the old title, since the dialog may have changed the user name; searching for the
    // new name would miss a renamed account.
    Replace(title, changed);
    return true;
}

} // namespace tw::access

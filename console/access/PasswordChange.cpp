/*
 * Runs a password change as a chain of checks, each of which returns its own caption and text at
 * the first failure. The stored accounts are loaded only after the server has accepted the old
 * password, and changes are made to a local copy until the final save.
 */
#include "console/access/PasswordChange.h"

#include "console/access/AccountDigest.h"
#include "console/access/UserAccounts.h"

#include "console/connections/AuthSvrClient.h"
#include "console/definitions/DefinitionServices.h"

namespace tw::access {
namespace {

PasswordChangeOutcome failure(const QString& caption, const QString& text)
{
    return { false, caption, text };
}

} // namespace

PasswordChangeOutcome ChangeOwnPassword(definitions::CDefinitionServices& services, connections::CAuthSvrClient& client,
    const QString& user, const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    if (newPassword != confirmation)
        return failure(QStringLiteral("Confirmation"), QStringLiteral("The new passwords you entered do not match!"));
    if (newPassword.isEmpty())
        return failure(QStringLiteral("New Password"), QStringLiteral("New password cannot be empty!"));
    QString profile;
    QString error;
    if (!client.ValidateUser(user, oldPassword, true, profile, error))
        return failure(QStringLiteral("Error"), QStringLiteral("Error validating old password\n \n") + error);

    CUserAccounts accounts(services);
    // A failed load is not reported by itself; it shows up as a failed look-up below.
    accounts.Load(nullptr, error);
    const CUserAccount* stored = accounts.FindAccount(user);
    if (!stored)
        return failure(QStringLiteral("Lookup"), QStringLiteral("Account entry not found!"));
    // The look-up gives a pointer into the list, so the changes go to a copy that Replace puts
    // back.
    CUserAccount account = *stored;
    const std::int64_t now = services.Now().toSecsSinceEpoch();
    // The length must be tested on the entered text, since the digest no longer shows it. With a
    // minimum of 8, seven characters fail and eight pass.
    if (newPassword.size() < qsizetype(account.GetMinimumLength()))
        return failure(QStringLiteral("Length"),
            QStringLiteral("Password too short, minimum length is %1 characters.").arg(account.GetMinimumLength()));
    const QString digest = PasswordDigest(newPassword);
    // This must come before TakePassword, which enters the digest in the history and would make
    // the test find the new password itself.
    if (account.IsInHistory(digest))
        return failure(QStringLiteral("History"), QStringLiteral("Password found in history list - try again!"));

    account.TakePassword(digest, now);
    account.SetMustChangePassword(false);
    accounts.Replace(user, account);
    if (!accounts.Save(error))
        return failure(QStringLiteral("Error"), QStringLiteral("Error saving new password\n \n") + error);
    return { true, QStringLiteral("Changed"), QStringLiteral("Password successfully changed.") };
}

} // namespace tw::access

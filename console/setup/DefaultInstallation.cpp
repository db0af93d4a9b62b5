/*
 * Builds the default profiles and accounts in memory only; storing them is up to the caller. An
 * account refers to its profile by title, so both functions take the titles from the same
 * constants.
 */
#include "console/setup/DefaultInstallation.h"

#include "console/access/AccessEntries.h"
#include "console/access/AccountDigest.h"

namespace tw::setup {

std::vector<access::CAccessProfile> DefaultProfiles()
{
    access::CAccessProfile standard;
    standard.Set(QLatin1String(kStandardProfile), access::DefaultPrivileges(false));
    standard.SetEnabled(true);
    access::CAccessProfile system;
    system.Set(QLatin1String(kSystemProfile), {});
    system.GrantAll();
    system.SetEnabled(true);
    return { standard, system };
}

access::CUserAccount DefaultAccount(const QString& name, const QString& password, std::int64_t now)
{
    access::CUserAccount account;
    account.SetUserName(name);
    // Case is ignored, so "SYSTEM" gets the all-granting profile too, while the account keeps the
    // spelling it was given.
    const bool system = name.compare(QLatin1String(kSystemAccount), Qt::CaseInsensitive) == 0;
    account.SetProfile(QLatin1String(system ? kSystemProfile : kStandardProfile));
    account.TakePassword(access::PasswordDigest(password), now);
    return account;
}

} // namespace tw::setup

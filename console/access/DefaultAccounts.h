#pragma once
// The accounts a new installation ships, and the password they are shipped
// with. Both are installed settings (InstalledSetting.h): "Default Accounts",
// the logon names separated by ",", and "Default Account Password". The
// start-up warns whoever logs on to one of them with that password; the
// setup program lays them down.

#include "platform/registry/Registry.h"

#include <QString>
#include <QStringList>

namespace tw::access {

inline constexpr const char* kDefaultAccountsName = "Default Accounts";
inline constexpr const char* kDefaultAccountPasswordName = "Default Account Password";

// The installed names, trimmed, without empty ones; the built-in six
// ("programmer", "simple", "demo", "filesync", "helpdesk", "system") when the
// setting is absent or empty.
QStringList DefaultAccountNames(const registry::Registry& machine);
// The installed password; "plumet" when the setting is absent or empty.
QString DefaultAccountPassword(const registry::Registry& machine);

} // namespace tw::access

#pragma once
// The home folder of the account this process runs as: $HOME when it is set,
// else the home the account database names (a service manager, cron or
// `env -i` start programs without HOME). Empty when neither names a folder
// other than "/", so that a caller never puts its files below "/".
// accountDataFolder is the account's data folder: $XDG_DATA_HOME when it is
// an absolute path, else ".local/share" in that home; empty without a home.

#include <string>

namespace tw {

std::string accountHomeFolder();
std::string accountDataFolder();

} // namespace tw

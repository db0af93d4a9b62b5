#pragma once
// The home folder of the account this process runs as: $HOME when it is set,
// else the home the account database names (a service manager, cron or
// `env -i` start programs without HOME). Empty when neither names a folder
// other than "/", so that a caller never puts its files below "/".

#include <string>

namespace tw {

std::string accountHomeFolder();

} // namespace tw

#pragma once
// The TARNWELL_* settings of the environment that name a file or folder
// (the registry, event log, accounts, shares, scheduler, task and service
// unit folders and files, the systemctl program): a process takes a relative
// value from its current folder, so a child started in another folder (a
// script in its connection folder, a job in "/") would find another place.
// A program value without a "/" is looked up through PATH and stays as it is.

#include <string>
#include <string_view>

namespace tw {

// The environment entry "NAME=value" to hand to a child that may start in
// another folder: a relative value of such a setting made whole from the
// current folder; any other entry, an empty value, and one whose whole form
// cannot be found (the current folder gone), as given.
std::string wholeSettingEntry(std::string_view entry);

} // namespace tw

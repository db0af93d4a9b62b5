#pragma once
// The TARNWELL_* settings of the environment that name a file or folder
// (the registry, event log, accounts, shares, scheduler, task and service
// unit folders and files, the systemctl program): a process takes a relative
// value from its current folder, so a child started in another folder (a
// script in its connection folder, a job in "/") would find another place.
// A program value without a "/" is looked up through PATH and stays as it is.

#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

// The value of the path setting `name` made whole from the current folder,
// for a program that takes it once and enters another folder later (the
// console enters its data folder at start-up); empty when it is not set or
// empty, as given when its whole form cannot be found.
std::filesystem::path wholeSettingPath(const char* name);

// The environment entry "NAME=value" to hand to a child that may start in
// another folder: a relative value of such a setting made whole from the
// current folder; any other entry, an empty value, and one whose whole form
// cannot be found (the current folder gone), as given.
std::string wholeSettingEntry(std::string_view entry);

} // namespace tw

#pragma once
// Programs a test starts as another account, and under a limit of that
// account's processes: the words put before the program's path.

#include <string>
#include <vector>

#include <sys/types.h>

namespace tw::testsupport {

// setpriv and its options, which run a program as `uid`:`gid` with no
// supplementary groups, once `folder` and everything in it belong to that
// account; empty when the test cannot switch accounts (it does not run as
// root, setpriv is missing, or the folder could not be handed over).
std::vector<std::string> accountLauncher(const std::string& folder, uid_t uid, gid_t gid);

// prlimit and its options, which allow the program's account at most
// `count` processes and threads (RLIMIT_NPROC); put before accountLauncher's
// words, as the limit binds no root. In an AddressSanitizer build the words
// also turn the program's leak check off, which needs a thread.
std::vector<std::string> processLimitLauncher(unsigned count);

// An account id that no other process uses, the test process's own, so
// that a process limit counts only what the test starts.
uid_t ownAccountId();

} // namespace tw::testsupport

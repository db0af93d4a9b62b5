#pragma once
// Programs a test starts as another account, and under a limit of that
// account's processes: the words put before the program's path; and a
// forked child of the test that becomes another account itself.

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tw::testsupport {

// Hands `folder` and everything in it to the account `uid`:`gid`, for a
// program the test runs as that account (ChildSpec::account, which keeps
// the program's parent-death signal); false when the test does not run as
// root or the folder could not be handed over.
bool handFolderTo(const std::string& folder, uid_t uid, gid_t gid);

// setpriv and its options, which run a program as `uid`:`gid` with no
// supplementary groups, once `folder` and everything in it belong to that
// account; empty when the test cannot switch accounts (it does not run as
// root, setpriv is missing, or the folder could not be handed over). The
// switch clears the parent-death signal ChildProcess gives the program: a
// program that must end with a killed test runs as ChildSpec::account.
std::vector<std::string> accountLauncher(const std::string& folder, uid_t uid, gid_t gid);

// Makes the calling process the account `uid`:`gid` for good, as a forked
// child of a root test gives its rights up: none of root's supplementary
// groups left, real, effective and saved ids all the account's, and root not
// to be had back. False when a step failed or setuid(0) still succeeds.
// Only calls a child of fork may make before it exits.
bool becomeAccount(uid_t uid, gid_t gid);

// What `run` returns (its low byte), run in a forked child of a root test
// that became the account `uid`:`gid` (becomeAccount) first; -1 when the
// child could not become the account or did not end as it should.
int codeAsAccount(uid_t uid, gid_t gid, const std::function<int()>& run);

// prlimit and its options, which allow the program's account at most
// `count` processes and threads (RLIMIT_NPROC); put before accountLauncher's
// words, as the limit binds no root. In an AddressSanitizer build the words
// also turn the program's leak check off, which needs a thread.
std::vector<std::string> processLimitLauncher(unsigned count);

// An account id that no other process uses, the test process's own, so
// that a process limit counts only what the test starts.
uid_t ownAccountId();

} // namespace tw::testsupport

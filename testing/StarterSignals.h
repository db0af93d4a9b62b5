#pragma once
// The signal state a program's starter may hand on, for tests that check a
// child begins without it: while the object lives, `ignored` is ignored in
// the process and `blocked` blocked in the calling thread; both are as before
// once it goes. One thread drives it.

#include <signal.h>

#include <cstdint>
#include <string>

namespace tw::testsupport {

class StarterSignals {
public:
    StarterSignals(int ignored, int blocked);
    ~StarterSignals();
    StarterSignals(const StarterSignals&) = delete;
    StarterSignals& operator=(const StarterSignals&) = delete;

private:
    int m_ignored;
    struct sigaction m_before { };
    sigset_t m_mask {};
};

// The standard signals (1 to 31, bit n-1 for signal n) of the line `name`
// ("SigBlk", "SigIgn") of a /proc/<pid>/status text; every bit set when the
// line is missing. The C library's posix_spawn leaves its own two signals
// (32 and 33) ignored in what it starts, so those are left out.
std::uint64_t StandardSignals(const std::string& status, const std::string& name);

// The /proc/<pid>/status text of the process; empty when it is gone.
std::string ProcessStatus(pid_t pid);

} // namespace tw::testsupport

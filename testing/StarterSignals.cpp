/*
 * Puts one signal on ignore and another on block for the life of an object, and reads back from
 * /proc the signal masks a process really has.
 */
#include "testing/StarterSignals.h"

#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>

#include <cstdlib>

namespace tw::testsupport {

StarterSignals::StarterSignals(int ignored, int blocked)
    : m_ignored(ignored)
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    ::sigaction(m_ignored, &ignore, &m_before);
    sigset_t added;
    sigemptyset(&added);
    sigaddset(&added, blocked);
    ::pthread_sigmask(SIG_BLOCK, &added, &m_mask);
}

StarterSignals::~StarterSignals()
{
    ::pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    ::sigaction(m_ignored, &m_before, nullptr);
}

std::uint64_t StandardSignals(const std::string& status, const std::string& name)
{
    const std::string line = "\n" + name + ":\t";
    const std::size_t at = ("\n" + status).find(line);
    if (at == std::string::npos)
        return ~0ULL;
    return std::strtoull(status.c_str() + at + line.size() - 1, nullptr, 16) & 0x7fffffffULL;
}

std::string ProcessStatus(pid_t pid)
{
    std::string text;
    const UniqueFd file(::open(("/proc/" + std::to_string(pid) + "/status").c_str(), O_RDONLY | O_CLOEXEC));
    if (file.isValid())
        readWhole(file.get(), text);
    return text;
}

} // namespace tw::testsupport

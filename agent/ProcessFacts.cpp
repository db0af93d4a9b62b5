/*
 * Parses one process's stat line from /proc into its family numbers.
 */
#include "agent/ProcessFacts.h"

#include "platform/posix/FileText.h"

#include <sstream>
#include <string>

namespace tw::agent {

std::optional<ProcessFacts> processFactsOf(pid_t pid)
{
    const std::string text = readFileText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(end + 1));
    std::string state;
    ProcessFacts facts;
    facts.pid = pid;
    // The state letter is read only to step over it: after "42 (a) b)", " S 1 42 40" gives parent
    // 1, group 42, session 40.
    if (!(fields >> state >> facts.parent >> facts.group >> facts.session))
        return std::nullopt;
    return facts;
}

} // namespace tw::agent

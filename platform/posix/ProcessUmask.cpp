/*
 * Finds the mask's line in the status text and parses its digits; a missing line, no digits or a
 * value above 0777 gives the narrowest mask.
 */
#include "platform/posix/ProcessUmask.h"

#include "platform/posix/FileText.h"

#include <charconv>
#include <string>
#include <string_view>

namespace tw {

mode_t processUmask()
{
    constexpr mode_t kNarrowest = 077;
    const std::string status = readFileText("/proc/self/status");
    // The leading line end ties the key to the start of a line.
    constexpr std::string_view kKey = "\nUmask:";
    const std::size_t at = status.find(kKey);
    if (at == std::string::npos)
        return kNarrowest;
    std::size_t start = at + kKey.size();
    while (start < status.size() && (status[start] == '\t' || status[start] == ' '))
        ++start;
    unsigned mask = 0;
    const char* const end = status.data() + status.size();
    // Base 8: "0022" gives 18, which is 022.
    const auto [next, error] = std::from_chars(status.data() + start, end, mask, 8);
    if (error != std::errc() || next == status.data() + start || mask > 0777)
        return kNarrowest;
    return static_cast<mode_t>(mask);
}

} // namespace tw

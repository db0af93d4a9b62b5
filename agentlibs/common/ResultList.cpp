#include "agentlibs/common/ResultList.h"

#include <cstdlib>

namespace tw::agentlibs {

char* BuildResultList(std::span<const std::string> entries, ListFormat format)
{
    std::size_t size = format.endBytes;
    for (const std::string& entry : entries)
        size += entry.size() + 1;
    // calloc clears the end marker; it never returns null for a non-zero size
    // unless memory runs out.
    char* const list = static_cast<char*>(std::calloc(size == 0 ? 1 : size, 1));
    if (list == nullptr)
        return nullptr;
    std::size_t offset = 0;
    for (const std::string& entry : entries) {
        // Entries come from directories, web pages and SNMP agents: a
        // terminator or NUL inside one would end it early and start an entry
        // of the sender's choosing, or end the whole list.
        for (const char c : entry)
            list[offset++] = c == format.terminator || c == '\0' ? ' ' : c;
        list[offset++] = format.terminator;
    }
    return list;
}

std::vector<std::string> ReadNulSeparatedList(const char* list)
{
    std::vector<std::string> entries;
    if (list == nullptr)
        return entries;
    const char* at = list;
    do {
        entries.emplace_back(at);
        at += entries.back().size() + 1;
    } while (*at != '\0');
    return entries;
}

std::vector<std::string> ReadNulSeparatedEntries(const char* list, std::size_t count)
{
    std::vector<std::string> entries;
    for (const char* at = list; at != nullptr && entries.size() < count; at += entries.back().size() + 1)
        entries.emplace_back(at);
    return entries;
}

} // namespace tw::agentlibs

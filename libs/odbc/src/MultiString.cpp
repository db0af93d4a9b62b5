#include "libs/odbc/src/MultiString.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tw::odbc {

namespace {

char* allocate(size_t size)
{
    auto* buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) {
        throw std::bad_alloc();
    }
    return buffer;
}

} // namespace

char* MultiStringFromArray(const std::vector<std::string>& entries)
{
    // Room for every entry whole; one with an embedded NUL leaves some unused.
    size_t size = 1;
    for (const std::string& entry : entries) {
        size += entry.size() + 1;
    }
    char* buffer = allocate(size);
    char* out = buffer;
    for (const std::string& entry : entries) {
        // Copies up to and with the first NUL, the one ending the text at the latest.
        out = static_cast<char*>(::memccpy(out, entry.c_str(), '\0', entry.size() + 1));
    }
    *out = '\0';
    return buffer;
}

char* NumberListFromArray(const std::vector<long>& numbers)
{
    std::vector<std::string> entries;
    entries.reserve(numbers.size());
    for (const long number : numbers) {
        entries.push_back(std::to_string(number));
    }
    return MultiStringFromArray(entries);
}

char* allocateText(std::string_view text)
{
    char* buffer = allocate(text.size() + 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

std::vector<std::string_view> readMultiString(const char* list)
{
    std::vector<std::string_view> entries;
    if (!list) {
        return entries;
    }
    while (*list) {
        const std::string_view entry(list);
        entries.push_back(entry);
        list += entry.size() + 1;
    }
    return entries;
}

} // namespace tw::odbc

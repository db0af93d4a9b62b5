#pragma once
// The module's Exchange 2000 functions over QUENRA_Exchange2000, which every
// call loads through the loader and lets go again before it returns. Every
// message, the library's and the call's own, is an element of the status
// list: a library that cannot be loaded gives "Loading
// QUENRA_Exchange2000.dll: <system text>" (at most 511 bytes), a missing
// export or free function "Failed to load procedure <export>() and / or
// Exchange2000FreeString()"; the export is then not called. Returned lists
// (UTF-8 entries each followed by 0x01, the list by NUL) are read whole and
// handed back to Exchange2000FreeString.

#include <optional>
#include <string>
#include <vector>

namespace tw::quenra::loader {
class LibraryLoader;
}

namespace tw::quenra::helperlibs {

struct ExchangeOutcome {
    bool result = false;
    std::optional<std::string> root; // Exchange2000Tree's root, once the export ran
    std::vector<std::string> fields;
    std::vector<std::string> second; // values, or the tree's urls
    std::vector<std::string> status;
};

// The argument list of `texts`: joined by single 0x01 bytes, none after the
// last (the NUL of the string ends it); empty for no text. Exchange2000Action
// refuses a text holding 0x01 or a NUL before it joins them.
std::string ExchangeArgumentList(const std::vector<std::string>& texts);
// The entries of a returned list; none for null.
std::vector<std::string> ReadExchangeList(const char* list);

using Loader = loader::LibraryLoader;

ExchangeOutcome Exchange2000Read(const Loader& loader, const std::string& path, const std::string& account,
    const std::string& match, const std::string& includeIfEmpty, const std::string& mailboxOnly,
    const std::string& paranoid);
ExchangeOutcome Exchange2000Tree(const Loader& loader);
ExchangeOutcome Exchange2000Action(const Loader& loader, const std::string& path, const std::string& option,
    const std::string& argument, const std::string& paranoid, const std::vector<std::string>& fields,
    const std::vector<std::string>& values);

} // namespace tw::quenra::helperlibs

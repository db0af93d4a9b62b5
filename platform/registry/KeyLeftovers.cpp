#include "platform/registry/KeyLeftovers.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::registry {
namespace key_leftovers {

// `name` is `prefix` and the six letters or digits mkstemp and mkdtemp add.
bool madeFrom(std::string_view name, std::string_view prefix)
{
    constexpr std::size_t kUniqueChars = 6;
    if (name.size() != prefix.size() + kUniqueChars || !name.starts_with(prefix))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

} // namespace key_leftovers

void removeLeftovers(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const bool trash = key_leftovers::madeFrom(name, ".trash.");
        if (!trash && !key_leftovers::madeFrom(name, ".key.tmp"))
            continue;
        struct stat facts { };
        if (::lstat(entry.path().c_str(), &facts) != 0 || facts.st_uid != ::geteuid())
            continue;
        std::error_code ignored;
        if (trash && S_ISDIR(facts.st_mode))
            std::filesystem::remove_all(entry.path(), ignored);
        else if (!trash && S_ISREG(facts.st_mode))
            ::unlink(entry.path().c_str());
    }
}

} // namespace tw::registry

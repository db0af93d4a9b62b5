/*
 * Sweeps the direct entries of one key folder and removes those whose name fits a temporary
 * pattern, that belong to the effective user and whose kind suits the pattern: a folder for trash,
 * a regular file for a key file's replacement.
 */
#include "platform/registry/KeyLeftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/AtomicFile.h"

namespace tw::registry {

void removeLeftovers(const std::filesystem::path& folder)
{
    // A listing that fails part way ends there, as the other failures.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), last; !error && entry != last;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const bool trash = isNameMadeOf(name, ".trash.XXXXXX");
        if (!trash && !isNameMadeOf(name, ".key.tmpXXXXXX"))
            continue;
        struct stat facts { };
        // lstat describes a symbolic link itself, so a link with such a name matches neither kind
        // below and stays.
        if (::lstat(entry->path().c_str(), &facts) != 0 || facts.st_uid != ::geteuid())
            continue;
        std::error_code ignored;
        if (trash && S_ISDIR(facts.st_mode))
            std::filesystem::remove_all(entry->path(), ignored);
        else if (!trash && S_ISREG(facts.st_mode))
            ::unlink(entry->path().c_str());
    }
}

} // namespace tw::registry

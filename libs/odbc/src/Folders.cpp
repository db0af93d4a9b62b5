/*
 * Creates the parent folders of a path from the outermost inwards, stopping at the first failure
 * and leaving those already made in place.
 */
#include "libs/odbc/src/Folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace tw::odbc {

bool createMissingFolders(const std::string& path, std::string& failed, unsigned mode)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat info { };
        // EEXIST is accepted because another process may create the folder between stat and mkdir.
        if (stat(folder.c_str(), &info) != 0 && mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
            failed = folder;
            return false;
        }
    }
    return true;
}

} // namespace tw::odbc

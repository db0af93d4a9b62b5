#include "libs/odbc/src/DataSourceFunctions.h"
#include "libs/odbc/src/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tw::odbc {

namespace {

// Names from callers become one folder level, never a way out of the data folder.
bool isPlainName(std::string_view name)
{
    return name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// The user's data folder, where Windows keeps application data.
std::string dataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        // A service manager starts a system service without HOME: the
        // account's own home, never a folder below "/".
        const passwd* account = ::getpwuid(::getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }
    return home != nullptr && *home != '\0' ? std::string(home) + "/.local/share" : std::string();
}

} // namespace

int personalFolder(std::string_view company, std::string_view product, std::string& path)
{
    path.clear();
    if (!isPlainName(company) || !isPlainName(product)) {
        return 0;
    }
    std::string folder = dataFolder();
    if (folder.empty()) {
        return 0;
    }
    for (const std::string_view name : { company, product }) {
        if (!name.empty()) {
            folder += "/" + std::string(name);
        }
    }
    std::string failed;
    if (!createMissingFolders(folder + "/", failed, 0700)) {
        return 0;
    }
    path = folder;
    return 1;
}

} // namespace tw::odbc

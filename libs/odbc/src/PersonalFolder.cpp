#include "libs/odbc/src/DataSourceFunctions.h"
#include "libs/odbc/src/Folders.h"
#include "platform/posix/AccountHome.h"

namespace tw::odbc {

namespace {

// Names from callers become one folder level, never a way out of the data folder.
bool isPlainName(std::string_view name)
{
    return name.find('/') == std::string_view::npos && name != "." && name != "..";
}

} // namespace

int personalFolder(std::string_view company, std::string_view product, std::size_t room, std::string& path)
{
    path.clear();
    if (!isPlainName(company) || !isPlainName(product)) {
        return 0;
    }
    // The user's data folder, where Windows keeps application data; never
    // one below "/", as a service started without HOME may have.
    std::string folder = accountDataFolder();
    if (folder.empty()) {
        return 0;
    }
    for (const std::string_view name : { company, product }) {
        if (!name.empty()) {
            folder += "/" + std::string(name);
        }
    }
    if (folder.size() >= room) {
        return 0;
    }
    std::string failed;
    if (!createMissingFolders(folder + "/", failed, 0700)) {
        return 0;
    }
    path = folder;
    return 1;
}

} // namespace tw::odbc

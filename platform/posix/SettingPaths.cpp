#include "platform/posix/SettingPaths.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

namespace tw {
namespace setting_paths {

// The settings the platform layers read as a file or folder.
constexpr std::array<std::string_view, 10> kPathSettings { "TARNWELL_ACCOUNTS_ROOT", "TARNWELL_EVENTLOG_FOLDER",
    "TARNWELL_REGISTRY_MACHINE", "TARNWELL_REGISTRY_USER", "TARNWELL_SAMBA_CONFIG", "TARNWELL_SCHEDULER_CRONTAB",
    "TARNWELL_SCHEDULER_RUNNER", "TARNWELL_SCHEDULER_TABLE", "TARNWELL_SYSTEMD_UNIT_DIR", "TARNWELL_TASKS_ROOT" };
// Run through posix_spawnp: a name without a "/" is looked up through PATH.
constexpr std::string_view kProgramSetting = "TARNWELL_SYSTEMCTL";

bool namesAPlace(std::string_view name, std::string_view value)
{
    if (name == kProgramSetting)
        return value.find('/') != std::string_view::npos;
    return std::find(kPathSettings.begin(), kPathSettings.end(), name) != kPathSettings.end();
}

// `value` made whole from the current folder; as given when it cannot be.
std::filesystem::path whole(std::string_view value)
{
    std::error_code unnamed;
    std::filesystem::path made = std::filesystem::absolute(std::filesystem::path(value), unnamed);
    return unnamed ? std::filesystem::path(value) : made;
}

} // namespace setting_paths

std::filesystem::path wholeSettingPath(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? setting_paths::whole(value) : std::filesystem::path();
}

std::string wholeSettingEntry(std::string_view entry)
{
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos)
        return std::string(entry);
    const std::string_view name = entry.substr(0, equals);
    const std::string_view value = entry.substr(equals + 1);
    if (value.empty() || value.front() == '/' || !setting_paths::namesAPlace(name, value))
        return std::string(entry);
    return std::string(name) + "=" + setting_paths::whole(value).string();
}

} // namespace tw

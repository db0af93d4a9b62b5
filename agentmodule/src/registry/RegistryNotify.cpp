#include "agentmodule/src/registry/RegistryNotify.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

#include "platform/posix/UniqueFd.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::registry {
namespace {

constexpr std::uint32_t kNames = 1;
constexpr std::uint32_t kAttributes = 2;
constexpr std::uint32_t kValues = 4;
constexpr std::uint32_t kSecurity = 8;

std::uint32_t watchMask(std::uint32_t filter)
{
    std::uint32_t mask = 0;
    if ((filter & kNames) != 0)
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if ((filter & kValues) != 0)
        mask |= IN_MOVED_TO | IN_CLOSE_WRITE;
    if ((filter & (kAttributes | kSecurity)) != 0)
        mask |= IN_ATTRIB;
    return mask;
}

// Whether one event is a change the filter asks for. A key's values live in
// its ".key" file, written under a temporary name and renamed; subkeys are
// folders (deleted ones are renamed aside to ".trash..." first).
bool wanted(const inotify_event& event, std::uint32_t filter)
{
    const std::string name = event.len > 0 ? event.name : "";
    const bool folder = (event.mask & IN_ISDIR) != 0 && !name.starts_with(".");
    if ((filter & kNames) != 0 && folder && (event.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) != 0)
        return true;
    if ((filter & kValues) != 0 && name == ".key" && (event.mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) != 0)
        return true;
    return (filter & (kAttributes | kSecurity)) != 0 && (event.mask & IN_ATTRIB) != 0 && (name.empty() || folder);
}

// Watches the folders of every key below the key folder `top`. Each folder
// is listed to its end and closed before the folders in it are listed, so
// the walk holds one descriptor however deep the tree goes; a folder that
// cannot be listed (a key deleted since its parent was listed) is passed
// over, and the keys after it are still watched. Folders whose names start
// with "." are no keys (deleted ones on their way out), and links are none.
void watchSubKeys(int watcher, const std::filesystem::path& top, std::uint32_t mask)
{
    std::vector<std::filesystem::path> folders { top }; // those still to list
    while (!folders.empty()) {
        const std::filesystem::path folder = std::move(folders.back());
        folders.pop_back();
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code gone;
            if (entry->symlink_status(gone).type() != std::filesystem::file_type::directory
                || entry->path().filename().string().starts_with("."))
                continue;
            // Watched before it is listed: a key made in it meanwhile is listed or reported.
            ::inotify_add_watch(watcher, entry->path().c_str(), mask);
            folders.push_back(entry->path());
        }
    }
}

} // namespace

bool ScriptFlag(std::int64_t value)
{
    return static_cast<std::int8_t>(value & 0xFF) != 0;
}

std::uint32_t RegNotifyChangeKeyValue(RegistryHandles& handles, std::int64_t key, bool subtree, std::uint32_t filter,
    bool asynchronous, const std::function<void()>& onSignal)
{
    if (asynchronous)
        return winerror::ERROR_INVALID_HANDLE;
    if ((filter & (kNames | kAttributes | kValues | kSecurity)) == 0)
        return winerror::ERROR_INVALID_PARAMETER;
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return static_cast<std::uint32_t>(found.status().code());
    const auto folder = found->registry.folderOf(found->path);
    if (!folder)
        return static_cast<std::uint32_t>(folder.status().code());
    const UniqueFd watcher(::inotify_init1(IN_CLOEXEC));
    if (!watcher.isValid())
        return winerror::ErrorFromErrno(errno);
    const std::uint32_t mask = watchMask(filter);
    if (::inotify_add_watch(watcher.get(), folder->c_str(), mask) < 0)
        return winerror::ErrorFromErrno(errno);
    if (subtree)
        watchSubKeys(watcher.get(), *folder, mask);
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t count = ::read(watcher.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            onSignal();
            continue;
        }
        if (count <= 0)
            return winerror::ErrorFromErrno(errno);
        for (ssize_t at = 0; at < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (wanted(*event, filter))
                return 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace tw::quenra::registry

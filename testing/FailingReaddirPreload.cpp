// Preloaded into a program under test (LD_PRELOAD), this library makes a
// directory listing fail part way, as a failing disk or a folder of /proc
// whose process ends does: readdir() on the folder that
// TW_FAILING_READDIR_FOLDER names fails with EIO where it would return the
// entry that TW_FAILING_READDIR_ENTRY names (without that name, the second
// entry other than "." and ".."), and at every later call. Every other
// listing passes through unchanged. One listing of the folder at a time, on
// one thread.

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace failing_readdir_preload {

// Whether `folder` is the one to fail: its descriptor leads to the path named.
bool isFailingFolder(DIR* folder)
{
    const char* wanted = std::getenv("TW_FAILING_READDIR_FOLDER");
    if (wanted == nullptr || folder == nullptr)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", ::dirfd(folder));
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path);
    return length > 0 && std::string_view(path, static_cast<std::size_t>(length)) == wanted;
}

bool isDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

template <typename Entry> Entry* failing(DIR* folder, Entry* (*real)(DIR*))
{
    if (!isFailingFolder(folder))
        return real(folder);
    const char* entry = std::getenv("TW_FAILING_READDIR_ENTRY");
    // The listing counted, its entries so far, and whether it failed: the
    // failure stays, as a listing that goes on past an error reads nothing.
    thread_local DIR* listing = nullptr;
    thread_local int entries = 0;
    thread_local bool failed = false;
    if (listing != folder) {
        listing = folder;
        entries = 0;
        failed = false;
    }
    if (failed) {
        errno = EIO;
        return nullptr;
    }
    Entry* next = real(folder);
    if (next == nullptr || isDot(next->d_name))
        return next;
    ++entries;
    failed = entry != nullptr && *entry != '\0' ? std::strcmp(next->d_name, entry) == 0 : entries == 2;
    if (failed) {
        errno = EIO;
        return nullptr;
    }
    return next;
}

} // namespace failing_readdir_preload

extern "C" dirent* readdir(DIR* folder) noexcept
{
    static const auto real = reinterpret_cast<dirent* (*)(DIR*)>(::dlsym(RTLD_NEXT, "readdir"));
    return failing_readdir_preload::failing(folder, real);
}

extern "C" dirent64* readdir64(DIR* folder) noexcept
{
    static const auto real = reinterpret_cast<dirent64* (*)(DIR*)>(::dlsym(RTLD_NEXT, "readdir64"));
    return failing_readdir_preload::failing(folder, real);
}

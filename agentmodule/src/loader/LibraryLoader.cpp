/*
 * Sorts a name into one of two kinds and loads it accordingly. A project name is tried as a file
 * in each candidate folder with dlopen; another name is looked up in the built-in tables and never
 * reaches the disk. The resulting LoadedLibrary holds either a dlopen handle or a pointer to a
 * built-in table, and entryPoint() searches whichever is set.
 */
#include "agentmodule/src/loader/LibraryLoader.h"

#include <cstdlib>
#include <dlfcn.h>
#include <utility>

#include "platform/codec/CharClass.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::loader {

namespace {

constexpr std::string_view kProjectPrefix = "QUENRA_";

std::string_view withoutDllEnding(std::string_view name)
{
    constexpr std::string_view kDll = ".dll";
    // The name must be longer than the ending, so ".dll" alone stays as it is, while "ICMP.DLL"
    // becomes "ICMP".
    if (name.size() > kDll.size() && text::EqualsNoCase(name.substr(name.size() - kDll.size()), kDll))
        name.remove_suffix(kDll.size());
    return name;
}

bool isProjectName(std::string_view base)
{
    // The prefix alone is no project name; something must follow it.
    return base.size() > kProjectPrefix.size()
        && text::EqualsNoCase(base.substr(0, kProjectPrefix.size()), kProjectPrefix);
}

bool isPlainName(std::string_view name)
{
    // Without separators and "..", the file name built from it cannot lead out of the searched
    // folder.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos
        && name.find("..") == std::string_view::npos;
}

Status notFound(std::string_view name, const std::string& reason)
{
    return Status::error("Cannot load " + std::string(name) + (reason.empty() ? "" : ": " + reason),
        static_cast<int>(winerror::ERROR_MOD_NOT_FOUND));
}

} // namespace

LoadedLibrary::~LoadedLibrary()
{
    release();
}

// The source is emptied, so its destructor does not close the handle that now belongs here.
LoadedLibrary::LoadedLibrary(LoadedLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_builtin(std::exchange(other.m_builtin, nullptr))
    , m_closeOnRelease(std::exchange(other.m_closeOnRelease, false))
    , m_path(std::move(other.m_path))
{
}

LoadedLibrary& LoadedLibrary::operator=(LoadedLibrary&& other) noexcept
{
    // Assigning to itself would otherwise release the very library it should keep.
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_builtin = std::exchange(other.m_builtin, nullptr);
        m_closeOnRelease = std::exchange(other.m_closeOnRelease, false);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void LoadedLibrary::release()
{
    // A handle kept for the process is only forgotten here, not closed.
    if (m_handle && m_closeOnRelease)
        dlclose(m_handle);
    m_handle = nullptr;
    m_builtin = nullptr;
}

void* LoadedLibrary::entryPoint(std::string_view name) const
{
    // Entry names compare exactly, unlike library names, where case is ignored.
    if (m_builtin) {
        for (const EntryPoint& entry : m_builtin->entries)
            if (entry.name == name)
                return entry.address;
        return nullptr;
    }
    if (!m_handle)
        return nullptr;
    // dlsym needs a NUL at the end, which a string_view does not promise.
    return dlsym(m_handle, std::string(name).c_str());
}

LibraryLoader::LibraryLoader(std::span<const BuiltinLibrary> builtins)
    : m_builtins(builtins)
{
}

std::filesystem::path LibraryLoader::moduleFolder()
{
    Dl_info info {};
    // The address of this very function makes dladdr name the object that contains it.
    if (dladdr(reinterpret_cast<void*>(&LibraryLoader::moduleFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    // Symbolic links are resolved, so the folder is the one where the real file lies.
    const auto file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path() : file.parent_path();
}

std::vector<std::filesystem::path> LibraryLoader::candidates(std::string_view name) const
{
    std::vector<std::filesystem::path> files;
    const std::string_view base = withoutDllEnding(name);
    if (!isPlainName(name) || !isProjectName(base))
        return files;
    const std::string fileName = "lib" + std::string(base) + ".so";
    if (const char* list = std::getenv("TARNWELL_AGENTLIB_PATH")) {
        std::string_view folders(list);
        // Relative and empty parts are passed over: "/a:rel::/b" gives /a and then /b.
        while (!folders.empty()) {
            const std::size_t colon = folders.find(':');
            const std::filesystem::path folder(folders.substr(0, colon));
            if (folder.is_absolute())
                files.push_back(folder / fileName);
            folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
        }
    }
    if (const auto folder = moduleFolder(); !folder.empty())
        files.push_back(folder / fileName);
    return files;
}

Result<LoadedLibrary> LibraryLoader::load(std::string_view name, LibraryLifetime lifetime) const
{
    if (!isPlainName(name))
        return notFound(name, "not a library name");
    const std::string_view base = withoutDllEnding(name);
    LoadedLibrary library;
    if (!isProjectName(base)) {
        for (const BuiltinLibrary& builtin : m_builtins)
            if (text::EqualsNoCase(withoutDllEnding(builtin.name), base)) {
                library.m_builtin = &builtin;
                return library;
            }
        return notFound(name, "no such library on this system");
    }
    // RTLD_NOW makes an unresolved function fail here, not at its first call. RTLD_LOCAL keeps the
    // library's symbols from serving libraries loaded later.
    const int flags = RTLD_NOW | RTLD_LOCAL | (lifetime == LibraryLifetime::Call ? RTLD_NODELETE : 0);
    std::string reason = "no folder to search";
    // The first file that loads wins; one that fails only leaves its reason and the search goes
    // on.
    for (const std::filesystem::path& file : candidates(name)) {
        if (void* handle = dlopen(file.c_str(), flags)) {
            library.m_handle = handle;
            library.m_closeOnRelease = lifetime == LibraryLifetime::Call;
            library.m_path = file;
            return library;
        }
        // dlerror gives its message once and then clears it, so it is read a single time and kept.
        const char* error = dlerror();
        reason = error ? error : file.string();
    }
    return notFound(name, reason);
}

} // namespace tw::quenra::loader

#pragma once
// The module's loader of libraries by name.
//
// Project libraries ("QUENRA_SNMP.dll", "QUENRA_SNMP") are shared objects
// named lib<name>.so ("libQUENRA_SNMP.so"), searched in order:
//   1. each absolute folder of TARNWELL_AGENTLIB_PATH (separated by ':'),
//      read at every load (tests put their fake libraries there);
//   2. the folder of the shared object this loader is built into (beside
//      Quenra.so in an installation).
// Platform libraries ("pdh.dll", "ICMP.DLL", ...) never come from disk: they
// resolve to the entry-point tables that the module builds in and hands to
// the loader, or to nothing. Names compare without regard to ASCII case and
// the ".dll" ending is optional; a name holding a path separator or ".." is
// refused.
//
// A library kept for the life of the process is never closed. A library
// loaded for one call is closed when its LoadedLibrary goes, but stays
// mapped (RTLD_NODELETE): texts and code it handed out remain valid, and no
// library's static destructors run inside a Perl call.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tw::quenra::loader {

struct EntryPoint {
    std::string_view name;
    void* address;
};

// A platform library that the module provides itself.
struct BuiltinLibrary {
    std::string_view name; // such as "ICMP.DLL"
    std::span<const EntryPoint> entries;
};

enum class LibraryLifetime {
    Process, // kept until the process ends
    Call, // closed when the LoadedLibrary goes
};

// One loaded library; move-only. Not thread-safe; used under the module lock.
class LoadedLibrary {
public:
    LoadedLibrary() = default;
    ~LoadedLibrary();
    LoadedLibrary(LoadedLibrary&& other) noexcept;
    LoadedLibrary& operator=(LoadedLibrary&& other) noexcept;
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool isLoaded() const { return m_handle != nullptr || m_builtin != nullptr; }
    // The entry point of that name; null when the library lacks it.
    void* entryPoint(std::string_view name) const;
    // The file loaded; empty for a built-in library.
    const std::filesystem::path& path() const { return m_path; }

private:
    friend class LibraryLoader;
    void release();

    void* m_handle = nullptr;
    const BuiltinLibrary* m_builtin = nullptr;
    bool m_closeOnRelease = false;
    std::filesystem::path m_path;
};

class LibraryLoader {
public:
    // `builtins` must outlive the loader and the libraries it gives.
    explicit LibraryLoader(std::span<const BuiltinLibrary> builtins = {});

    // Fails with ERROR_MOD_NOT_FOUND (126) when no candidate loads; the
    // message then names the last reason.
    Result<LoadedLibrary> load(std::string_view name, LibraryLifetime lifetime) const;

    // The files tried for a project library name, in order; none for other names.
    std::vector<std::filesystem::path> candidates(std::string_view name) const;

    // The folder of the shared object (or program) this loader is built into.
    static std::filesystem::path moduleFolder();

private:
    std::span<const BuiltinLibrary> m_builtins;
};

} // namespace tw::quenra::loader

#pragma once
// A project library bound by name at its first use and kept for the life of
// the process, with all the entry points it must have. A failed load is
// tried again at the next call. Module state, used under the module lock.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/loader/LibraryLoader.h"

namespace tw::quenra::loader {

class BoundLibrary {
public:
    // `loader` must outlive this object; `name` ("QUENRA_Secure.dll") and
    // `entryNames` must stay valid as long as it does.
    BoundLibrary(const LibraryLoader& loader, std::string_view name, std::span<const std::string_view> entryNames);

    // True when the library and every entry point are ready. Otherwise false
    // with "Cannot load library <name>" or "Cannot load <entry> from <name>"
    // in `errorText`.
    bool load(std::string& errorText);

    bool ready() const { return m_ready; }
    // The entry point at `index` of the entry names; null until ready.
    void* entryPoint(std::size_t index) const { return m_ready ? m_entries[index] : nullptr; }

private:
    const LibraryLoader& m_loader;
    std::string_view m_name;
    std::span<const std::string_view> m_entryNames;
    LoadedLibrary m_library;
    std::vector<void*> m_entries;
    bool m_ready = false;
};

} // namespace tw::quenra::loader

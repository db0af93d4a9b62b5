/*
 * Looks up a library and its whole list of entry names, and records success only once all are
 * found, so entryPoint() gives null after a partial failure.
 */
#include "agentmodule/src/loader/BoundLibrary.h"

namespace tw::quenra::loader {

BoundLibrary::BoundLibrary(
    const LibraryLoader& loader, std::string_view name, std::span<const std::string_view> entryNames)
    : m_loader(loader)
    , m_name(name)
    , m_entryNames(entryNames)
    , m_entries(entryNames.size(), nullptr)
{
}

bool BoundLibrary::load(std::string& errorText)
{
    if (m_ready)
        return true;
    auto library = m_loader.load(m_name, LibraryLifetime::Process);
    if (!library) {
        errorText = "Cannot load library " + std::string(m_name);
        return false;
    }
    m_library = std::move(*library);
    // Each address goes to the index of its name, which callers pass to entryPoint().
    for (std::size_t i = 0; i < m_entryNames.size(); ++i) {
        m_entries[i] = m_library.entryPoint(m_entryNames[i]);
        if (!m_entries[i]) {
            errorText = "Cannot load " + std::string(m_entryNames[i]) + " from " + std::string(m_name);
            return false;
        }
    }
    m_ready = true;
    return true;
}

} // namespace tw::quenra::loader

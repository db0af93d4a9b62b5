#include "agentmodule/src/loader/SnmpLibrary.h"

namespace tw::quenra::loader {

namespace {

constexpr std::string_view kLibraryName = "QUENRA_SNMP.dll";

} // namespace

SnmpLibrary::SnmpLibrary(const LibraryLoader& loader)
    : m_loader(loader)
{
}

bool SnmpLibrary::load(std::string& errorText)
{
    if (m_ready)
        return true;
    auto library = m_loader.load(kLibraryName, LibraryLifetime::Process);
    if (!library) {
        errorText = "Cannot load library " + std::string(kLibraryName);
        return false;
    }
    m_library = std::move(*library);
    for (std::size_t i = 0; i < EntryCount; ++i) {
        m_entries[i] = m_library.entryPoint(kEntryNames[i]);
        if (!m_entries[i]) {
            errorText = "Cannot load " + std::string(kEntryNames[i]) + " from " + std::string(kLibraryName);
            return false;
        }
    }
    m_ready = true;
    return true;
}

} // namespace tw::quenra::loader

/*
 * Ties the SNMP helper's library name and entry-name table to a BoundLibrary, which does the
 * loading.
 */
#include "agentmodule/src/loader/SnmpLibrary.h"

namespace tw::quenra::loader {

SnmpLibrary::SnmpLibrary(const LibraryLoader& loader)
    : m_library(loader, "QUENRA_SNMP.dll", kEntryNames)
{
}

bool SnmpLibrary::load(std::string& errorText)
{
    return m_library.load(errorText);
}

} // namespace tw::quenra::loader

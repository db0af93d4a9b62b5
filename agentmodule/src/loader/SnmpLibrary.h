#pragma once
// The SNMP helper library (QUENRA_SNMP) and its six entry points, loaded at
// the first SNMP call that succeeds in loading it and kept for the process.
// Module state, used under the module lock.

#include <array>
#include <string>
#include <string_view>

#include "agentmodule/src/loader/BoundLibrary.h"

namespace tw::quenra::loader {

class SnmpLibrary {
public:
    enum Entry : std::size_t { FreeString, GetData, GetDataAndOIDs, AllMIBs, SetData, Configure, EntryCount };
    static constexpr std::array<std::string_view, EntryCount> kEntryNames { "SNMPFreeString", "SNMPGetData",
        "SNMPGetDataAndOIDs", "SNMPAllMIBs", "SNMPSetData", "SNMPConfigure" };

    // `loader` must outlive this object.
    explicit SnmpLibrary(const LibraryLoader& loader);

    // True when the library and all six entry points are ready. Otherwise
    // false with "Cannot load library QUENRA_SNMP.dll" or "Cannot load <entry>
    // from QUENRA_SNMP.dll" in `errorText`; the next call tries again.
    bool load(std::string& errorText);

    bool ready() const { return m_library.ready(); }
    // The entry point; null until ready.
    void* entryPoint(Entry entry) const { return m_library.entryPoint(entry); }

private:
    BoundLibrary m_library;
};

} // namespace tw::quenra::loader

#pragma once
// DefinitionStores: one store per row of a kind table. The console's
// composition root owns one built from the console's table
// (console/mappings/DefinitionKinds.h), each library mapping another, and
// whoever loads, saves or lists definitions of every kind loops over it
// instead of naming the kinds.
//
// A row of the table names what the loops need of a kind:
//   info        the kind's KindInfo row (its store's kKind)
//   mappedBit   its bit in a mapping's kinds (MappingKinds.h); 0 for kinds
//               that are never mapped
//   splashText  the status shown while it loads ("Loading alarms...")
//   startMark   the change mark consumed after the start-up loads it; 0 for none
//   mappingMark the change mark a mapping consumes after loading it; 0 for
//               the kinds marked together after the loop
//   mappingStep the kind's place in a mapping's load order
//   alsoMaps    the bits a mapping adds to its kinds once this one loaded
//   make        builds the kind's store, empty
// The rows of a table are in the start-up's load order. UI thread only.

#include "console/definitions/DefinitionList.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tw::scripts {
class CIncludeResolver;
}

namespace tw::definitions {

// What the stores of a table are built with; both must outlive them.
struct StoreContext {
    CDefinitionServices& definitions;
    // What the custom displays resolve their include lines with.
    const scripts::CIncludeResolver& includes;
};

struct DefinitionKindRow {
    const KindInfo& info;
    std::uint32_t mappedBit;
    const char* splashText;
    std::uint32_t startMark;
    std::uint32_t mappingMark;
    int mappingStep;
    std::uint32_t alsoMaps;
    std::unique_ptr<CDefinitionList> (*make)(const StoreContext& context);
};

class DefinitionStores {
public:
    struct Entry {
        const DefinitionKindRow& row;
        std::unique_ptr<CDefinitionList> store;
    };

    // One empty store per row of `table`, which must outlive this object.
    DefinitionStores(std::span<const DefinitionKindRow> table, const StoreContext& context);
    DefinitionStores(const DefinitionStores&) = delete;
    DefinitionStores& operator=(const DefinitionStores&) = delete;

    // In the table's order.
    std::vector<Entry>& Entries() { return m_entries; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The store of the kind (KindInfo::kind), or of the mapped bit; null when
    // the table has no such row.
    CDefinitionList* Find(std::uint32_t kind) const;
    CDefinitionList* FindMapped(std::uint32_t mappedBit) const;
    // The store of the kind as its own type; the kind must be in the table
    // with a store of that type.
    template <class Store> Store& Get(std::uint32_t kind) const { return dynamic_cast<Store&>(*Find(kind)); }

private:
    std::vector<Entry> m_entries;
};

} // namespace tw::definitions

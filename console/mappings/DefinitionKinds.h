#pragma once
// The console's kind table: one row per definition kind that the start-up
// loads and a library mapping can bring in (DefinitionStores.h says what a
// row holds), in the start-up's load order. Kinds whose stores this build
// does not have yet are UnavailableKindList placeholders.
//
// The table lives on this floor, the lowest that sees every store it
// builds (the custom displays and the tools are above the definitions);
// the stores' interface and the row type are in console/definitions.
//
// A new kind adds one row here, after its store's kKind:
//   { CFooList::kKind, kMappedFoo, "Loading foos...", 21, 21, 14, 0, &makeStore<CFooList> },

#include "console/definitions/DefinitionStores.h"

#include <span>

namespace tw::definitions {

std::span<const DefinitionKindRow> DefinitionKindTable();

} // namespace tw::definitions

#pragma once
// The name a script gives a registry value, as the registry holds it: in
// UTF-8 (AnsiToUtf8, AnsiText.h), as key names are, so "é" given as its
// ANSI byte and the same name upgraded are one value. A name whose bytes
// are not UTF-8 stays as given where the key holds a value of exactly that
// name (one written before names were held in UTF-8, or restored from a
// hive that holds it so), so that value stays in reach by the name it is
// listed under. Reads the key's values only for a name that is not UTF-8.

#include <string>
#include <string_view>

#include "agentmodule/src/registry/RootKey.h"

namespace tw::quenra::registry {

std::string StoredValueName(const RegistryKey& key, std::string_view given);

} // namespace tw::quenra::registry

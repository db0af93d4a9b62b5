#pragma once
// The values that the module's functions hand back, before they become Perl
// values: a text or an integer, flat hashes (one value per key) and hashes
// of records (per key a reference to a hash of fields). Keys are stored
// whole, whatever their length.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tw::quenra {

using Value = std::variant<std::string, std::int64_t>;

struct Field {
    std::string key;
    Value value;
};
using Record = std::vector<Field>;

struct KeyedRecord {
    std::string key;
    Record fields;
};
using Records = std::vector<KeyedRecord>;

} // namespace tw::quenra

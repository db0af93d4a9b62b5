#pragma once
// The result hash of the listing and reading wrappers, without Perl: the
// module's binding implements it over a Perl hash (each record a reference
// to a new hash of texts), tests over a map. Calls come from the one thread
// that runs the wrapper.

#include <span>
#include <string_view>

namespace tw::quenra::odbc {

// One field of a record; the views live for the call they are passed to.
struct Field {
    std::string_view name;
    std::string_view value;
};

class RecordHash {
public:
    virtual ~RecordHash() = default;
    // Removes every entry.
    virtual void clear() = 0;
    // Stores a new record holding `fields` (in order, a later field of the
    // same name replacing an earlier one) under `key`, replacing an earlier
    // record with that key.
    virtual void storeRecord(std::string_view key, std::span<const Field> fields) = 0;
};

} // namespace tw::quenra::odbc

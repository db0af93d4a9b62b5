#pragma once
// The module's file-rights functions over QUENRA_FileSecurity, bound at
// their first use. When the library cannot be bound both fail with the
// loader's "Cannot load ..." text.

#include <string>

namespace tw::quenra::loader {
class BoundLibrary;
}

namespace tw::quenra::helperlibs {

struct FileRightsOutcome {
    bool result = false;
    std::string mask; // "%08X" of the library's mask, whatever its result
    std::string rights;
    std::string error;
};

FileRightsOutcome FileSecurityGetRightsForUser(
    loader::BoundLibrary& library, const std::string& file, const std::string& account);

struct AccountCheckOutcome {
    bool result = false;
    std::string error;
};

AccountCheckOutcome FileSecurityCheckValidAccountName(loader::BoundLibrary& library, const std::string& account);

} // namespace tw::quenra::helperlibs

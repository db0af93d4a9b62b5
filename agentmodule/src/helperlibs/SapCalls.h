#pragma once
// The module's SAP function over QUENRA_SAP, loaded at the first call that
// finds it and kept for the process. The function is named by any text that
// contains one of the fourteen function names (compared without regard to
// case, in table order), so "sapmemorytest" calls SAPMemoryTest.

#include <string>
#include <vector>

namespace tw::quenra::helperlibs {

class HelperLibraries;

struct SapOutcome {
    int result = 0; // 1 when the library's function reported success
    std::string error;
    std::vector<std::string> output; // the function's result lines
    std::vector<std::string> errors; // the collected error messages, then the information lines
};

// Refuses fields and values of different lengths, and more than 1,023 of
// them (the lists hold 1,024 entries with their "@" end), before the
// library is loaded.
SapOutcome SapCall(HelperLibraries& libraries, const std::string& function, const std::vector<std::string>& fields,
    const std::vector<std::string>& values);

} // namespace tw::quenra::helperlibs

#pragma once
// The module's extent count over QUENRA_Defrag, which is loaded by name at
// every call and never closed.

#include <string>

namespace tw::quenra::helperlibs {

class HelperLibraries;

struct DefragOutcome {
    int result = -1; // the number of extents, -1 on any failure
    std::string error; // the library's text, or why it could not be called
};

// Fails with "Loading QUENRA_Defrag.dll: <system text>" when the library
// cannot be loaded and "Cannot load DefragCount from QUENRA_Defrag.dll" when
// it lacks the entry.
DefragOutcome DefragCount(HelperLibraries& libraries, const std::string& fileName);

} // namespace tw::quenra::helperlibs

/*
 * Loads the library, looks up its entry and calls it with the file name and a text buffer. Each
 * check before the call returns early with its own error text and leaves the result at -1.
 */
#include "agentmodule/src/helperlibs/DefragCalls.h"

#include <array>

#include "agentlibs/common/SystemErrorText.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace {

using Count = int (*)(const char*, char*);

} // namespace

DefragOutcome DefragCount(HelperLibraries& libraries, const std::string& fileName)
{
    DefragOutcome outcome;
    auto library = libraries.loader().load("QUENRA_Defrag.dll", loader::LibraryLifetime::Process);
    if (!library) {
        outcome.error
            = FormatErrorText(static_cast<std::uint32_t>(library.status().code()), "Loading QUENRA_Defrag.dll").text;
        return outcome;
    }
    // The entry is kept in the shared HelperLibraries object and looked up anew at each call, so a
    // failed lookup replaces an earlier pointer with null.
    libraries.defragEntry() = library->entryPoint("DefragCount");
    if (libraries.defragEntry() == nullptr) {
        outcome.error = "Cannot load DefragCount from QUENRA_Defrag.dll";
        return outcome;
    }
    // The library would read a path with a NUL byte only up to the NUL.
    if (!IsPathText(fileName)) {
        outcome.error = agentlibs::SystemErrorText(winerror::ERROR_INVALID_NAME);
        return outcome;
    }
    // Zeroed, so the error text is empty if the library writes none. It is copied whatever the
    // result.
    std::array<char, kErrorBuffer> error {};
    outcome.result = reinterpret_cast<Count>(libraries.defragEntry())(fileName.c_str(), error.data());
    outcome.error = error.data();
    return outcome;
}

} // namespace tw::quenra::helperlibs

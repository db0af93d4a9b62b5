/*
 * Asks the file-security library for an account's rights on a file, or whether an account name is
 * valid. Both functions first bind the library through load(), then check the texts for NUL bytes,
 * then call the entry point that HelperLibraries' enum selects. The texts the library returns are
 * copied and given back by take(), so the outcomes own their strings.
 */
#include "agentmodule/src/helperlibs/FileSecurityCalls.h"

#include <cstdio>

#include "agentlibs/common/SystemErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace {

using Rights = int (*)(const char*, const char*, unsigned int*, char**, char**);
using Check = int (*)(const char*, char**);
using FreeText = void (*)(char*);

// The text, handed back to the library; empty for none.
std::string take(const loader::BoundLibrary& library, char* text)
{
    // Copied before the free call, after which the library's text may no longer be read.
    std::string copy = text != nullptr ? text : "";
    reinterpret_cast<FreeText>(library.entryPoint(HelperLibraries::FileSecurityFree))(text);
    return copy;
}

} // namespace

FileRightsOutcome FileSecurityGetRightsForUser(
    loader::BoundLibrary& library, const std::string& file, const std::string& account)
{
    FileRightsOutcome outcome;
    // On this path the mask stays empty, unlike the eight zeros given for a refused text.
    if (!library.load(outcome.error))
        return outcome;
    // The library would read a text with a NUL byte only up to the NUL, as
    // the name of another file or account.
    if (!IsPathText(file) || !IsPathText(account)) {
        outcome.mask = "00000000";
        // The file is tested first, so when both texts hold a NUL the invalid-name error is the
        // one reported.
        outcome.error
            = agentlibs::SystemErrorText(IsPathText(file) ? winerror::ERROR_NONE_MAPPED : winerror::ERROR_INVALID_NAME);
        return outcome;
    }
    unsigned int mask = 0;
    char* rights = nullptr;
    char* error = nullptr;
    outcome.result = reinterpret_cast<Rights>(library.entryPoint(HelperLibraries::GetRightsForUser))(
                         file.c_str(), account.c_str(), &mask, &rights, &error)
        != 0;
    // Eight hex digits and the NUL: a mask of 26 gives "0000001A".
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", mask);
    outcome.mask = hex;
    outcome.rights = take(library, rights);
    // Taken whatever the result, so any text the library sets on success also reaches the caller.
    outcome.error = take(library, error);
    return outcome;
}

AccountCheckOutcome FileSecurityCheckValidAccountName(loader::BoundLibrary& library, const std::string& account)
{
    AccountCheckOutcome outcome;
    if (!library.load(outcome.error))
        return outcome;
    // Follows load(), so a binding failure is reported ahead of a bad name.
    if (!IsPathText(account)) {
        outcome.error = agentlibs::SystemErrorText(winerror::ERROR_NONE_MAPPED);
        return outcome;
    }
    char* error = nullptr;
    outcome.result
        = reinterpret_cast<Check>(library.entryPoint(HelperLibraries::CheckValidAccountName))(account.c_str(), &error)
        != 0;
    outcome.error = take(library, error);
    return outcome;
}

} // namespace tw::quenra::helperlibs

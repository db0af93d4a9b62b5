#pragma once
// The module's Exchange 5.5 functions over QUENRA_Exchange, the Exchange 5.5
// support library, bound at its first use and kept (none ships: without it
// every call fails with "Cannot load library QUENRA_Exchange.dll"). Array
// arguments go to the library joined by the byte 0xFF, the names of a batch
// export joined by ","; an element holding its joining byte or a NUL makes
// the call fail with the invalid-parameter error, the library not called. A
// flag is 1 only for the text "1". Returned lists
// (entries ended by NUL, the list by an empty entry) and export data are
// handed back to ExchangeFreeString.

#include <optional>
#include <string>
#include <vector>

#include "agentmodule/src/core/Values.h"

namespace tw::quenra::loader {
class BoundLibrary;
}

namespace tw::quenra::helperlibs {

struct Exchange55Outcome {
    bool result = false;
    std::vector<std::string> errors;
    std::string count = "0"; // a batch export's field count
    Records records; // a batch export's records, keyed "0", "1", ...
    std::string account; // a created mailbox's account and password
    std::string password;
    std::string value; // ExchangeReadAttribute's value and error
    std::string error;
};

// The elements joined by single 0xFF bytes, none after the last.
std::string Exchange55JoinedList(const std::vector<std::string>& texts);

using loader::BoundLibrary;

Exchange55Outcome ExchangeBatchExport(
    BoundLibrary& library, const std::string& server, const std::vector<std::string>& names);
// No container for ExchangeCreateMailbox, one for ExchangeCreateMailboxEx.
Exchange55Outcome ExchangeCreateMailbox(BoundLibrary& library, const std::string& server,
    const std::optional<std::string>& container, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, const std::string& createAccount, const std::string& randomPassword,
    const std::string& basePoint);
Exchange55Outcome ExchangeModifyMailbox(BoundLibrary& library, const std::string& server, const std::string& basePoint,
    const std::string& container, const std::string& name, const std::vector<std::string>& fields,
    const std::vector<std::string>& values);
Exchange55Outcome ExchangeDeleteMailbox(BoundLibrary& library, const std::string& server, const std::string& basePoint,
    const std::string& container, const std::string& name, const std::string& account,
    const std::string& deleteAccount);
Exchange55Outcome ExchangeReadAttribute(
    BoundLibrary& library, const std::string& server, const std::string& distname, const std::string& field);

} // namespace tw::quenra::helperlibs

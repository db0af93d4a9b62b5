#pragma once
// Forwarded ODBC requests for tests: builds the caller's request record from
// texts, sends it through a copy of the client library's export, and reads
// the reply record's result and outputs.

#include <cstdint>
#include <string>
#include <vector>

#include "libs/authclient/include/KORAuthSvr001.h"

namespace tw::authclient::testing {

struct OdbcAnswer {
    bool arrived = false;
    std::int32_t result = 0;
    std::string text;
    // Output slots as they travel (entries and their NULs, one more NUL).
    std::vector<std::string> outputs;

    // The entries of a list output (or the one text of a text output); two
    // NUL bytes read as no entries.
    std::vector<std::string> Entries(std::size_t slot) const;
};

using SendOdbcRequest = int (*)(const KORAuthSvrODBCRequest*, char**, char*);
using FreeString = void (*)(char*);

// Parameters travel as data items 0, 1, ...; each is sent with its bytes as
// given (put a NUL inside for lists).
OdbcAnswer CallOdbc(std::uint32_t op, const std::vector<std::string>& parameters,
    SendOdbcRequest send = KORAuthSvrSendODBCRequest, FreeString free = KORAuthSvrFreeString);

// A NUL-separated list with its closing empty entry.
std::string List(const std::vector<std::string>& entries);

} // namespace tw::authclient::testing

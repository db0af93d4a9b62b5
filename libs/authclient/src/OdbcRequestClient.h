#pragma once
// Forwarded ODBC requests (kind 2): packs the caller's request into a record,
// sends it on the open connection and unpacks the reply's record.

#include <optional>
#include <string>
#include <vector>

#include "libs/authclient/include/KORAuthSvr001.h"

namespace tw::authclient {

class ClientLink;

struct OdbcReply {
    bool arrived = false;
    // The reply's record, decompressed; none when it did not decompress.
    std::optional<std::vector<std::uint8_t>> record;
    std::string text;
};

// Does not connect: without a connection the reply does not arrive and the
// last-error text is "Not connected".
OdbcReply SendOdbcRequest(ClientLink& link, const KORAuthSvrODBCRequest& request);

} // namespace tw::authclient

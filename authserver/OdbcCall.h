#pragma once
// One call of the ODBC access library for the ODBC proxy (OdbcProxy.h): its
// parameters, its outputs in their wire form, its error text and result; the
// library call for each op; and the call's form on the channel between the
// server and its ODBC worker (OdbcWorker.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/net/OdbcRequestRecord.h"

namespace tw::authserver {

struct OdbcCall {
    static constexpr std::size_t kErrorBytes = 512;

    // Each parameter ends in one more NUL, so that a list whose closing
    // empty entry was left out still ends.
    std::array<std::string, rawrequest::kOdbcItemCount> params;
    std::array<std::optional<std::string>, rawrequest::kOdbcItemCount> outputs;
    char error[kErrorBytes] = "OK";
    int result = 0;

    const char* p(std::size_t i) const { return params[i].c_str(); }
    // Result 0 and `text` as the error.
    void refuse(std::string_view text);
};

// Whether the op opens a data source through its driver (and so runs the
// client's SQL): those run in the ODBC worker.
bool OpensDataSource(std::uint32_t op);

// Calls the library export of `op` (see OdbcProxy.h) with the parameters as
// they stand; "Unsupported operation." for ops without one.
void CallOdbcLibrary(std::uint32_t op, OdbcCall& call);

// The channel form: a request is the op and the parameters, a reply the
// result, the error text and the outputs.
std::string EncodeOdbcRequest(std::uint32_t op, const OdbcCall& call);
bool DecodeOdbcRequest(std::string_view bytes, std::uint32_t& op, OdbcCall& call);
std::string EncodeOdbcReply(const OdbcCall& call);
bool DecodeOdbcReply(std::string_view bytes, OdbcCall& call);

// One message on a stream socket: its length (4 bytes) and its bytes. The
// read fails at the end of the stream and on messages over 1 GiB.
[[nodiscard]] bool WriteMessage(int fd, std::string_view message);
std::optional<std::string> ReadMessage(int fd);

} // namespace tw::authserver

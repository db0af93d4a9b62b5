#pragma once
// Opcode 1000: the untyped requests of the client library, served without
// the authentication gate: kind 1 the options cache (OptionsCache.h), kind 2
// the ODBC proxy (OdbcProxy.h). Layout of requests and replies: RawRequestLayout.h.
//
// Every request gets exactly one reply. A request whose head, record length,
// path or text does not fit the received bytes gets status 0 and
// kMalformedRequestText. A kind-1 record flagged as compressed is inflated
// first; one that does not inflate is used as received, but one that
// announces more than kMaxInflatedRecord bytes is refused and the connection
// is closed after the reply. A kind or kind-1 operation that is not served
// gets the 832-byte "Unsupported operation." reply.

#include <cstddef>

namespace tw::authserver {

struct RequestContext;

// Largest record a kind-1 request may inflate to.
inline constexpr std::size_t kMaxInflatedRecord = 64u << 20;

// Called under the request lock.
void HandleRawRequest(RequestContext& request);

} // namespace tw::authserver

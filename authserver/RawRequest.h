#pragma once
// Opcode 1000: the untyped requests of the client library (kind 1 options
// cache, kind 2 ODBC proxy). This server serves neither kind yet: every raw
// request gets the reply of an unsupported kind.
//
// Reply layout (832 bytes, sent unencrypted straight to the socket; all
// integers unsigned 32-bit little-endian, every other byte zero):
//   0   total length (832)
//   32  status (0)
//   36  NUL-terminated text "Unsupported operation." (512 bytes)

namespace tw::authserver {

struct RequestContext;

void HandleRawRequest(RequestContext& request);

} // namespace tw::authserver

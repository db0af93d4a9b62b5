#pragma once
// Building a raw request and reading its reply (layout in RawRequestLayout.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/net/RawRequestLayout.h"

namespace tw::authclient {

// The whole message: head of `kind` (record length field: the record's size
// for kind 1, 0 for kind 2), the record at offset 548 and four zero bytes.
std::vector<std::uint8_t> BuildRawMessage(rawrequest::Kind kind, std::span<const std::uint8_t> record, bool compressed);

struct RawReply {
    std::uint32_t status = 0;
    // The reply's text up to its NUL (at most 511 bytes).
    std::string text;
    // The reply's record: inflated when the reply says it is compressed and
    // it inflates; otherwise as received (the total length less 552 bytes),
    // unless `Inflate::Required` was asked, which then gives no record.
    std::optional<std::vector<std::uint8_t>> record;
};

enum class Inflate { Optional, Required };

// `message` is a whole reply of at least 552 bytes, as ClientLink::Exchange gives it.
RawReply ReadRawReply(std::span<const std::uint8_t> message, Inflate inflate);

} // namespace tw::authclient

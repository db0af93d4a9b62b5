#pragma once
// Packing and reading the items of a kind-2 (ODBC request) record; the layout
// is in RawRequestLayout.h. The client library packs requests with it, the
// server reads their parameters and packs its replies.
//
// Pure functions; thread-safe.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "common/net/RawRequestLayout.h"

namespace tw::rawrequest {

using OdbcItems = std::array<std::optional<std::string_view>, kOdbcItemCount>;

// A record whose first bytes are `fixed` (at most the 352 bytes before the
// length table; the rest of the fixed part is zero), with the present text
// items (each stored with a NUL; a text holding a NUL is cut there) and then
// the present data items (each its bytes and one zero byte) placed from item
// offset 1 on, and their offsets and the data items' lengths in the tables.
// Its size is kOdbcEmptyRecordSize plus, for each present item, its length + 1.
std::vector<std::uint8_t> PackOdbcRecord(
    std::span<const std::uint8_t> fixed, const OdbcItems& texts, const OdbcItems& data);

// The data items of a received record, as views into it (absent: nullopt).
// Fails when an item's offset or length points outside the record or its
// zero byte is missing, or when a text offset points outside the record or
// at a text without a NUL inside it.
Result<OdbcItems> ReadOdbcItems(std::span<const std::uint8_t> record);

} // namespace tw::rawrequest

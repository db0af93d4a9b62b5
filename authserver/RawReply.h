#pragma once
// Replies to opcode-1000 requests (layout in RawRequestLayout.h). A reply
// starts as a copy of the request's first 552 bytes; it goes out
// unencrypted, straight to the socket, in pieces of at most 32,768 bytes.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/net/SocketOptions.h"

namespace tw::authserver {

// A zero-filled reply of 552 + `recordLength` bytes whose first 552 bytes are
// the request's (a shorter request is padded with zeros), with the total
// length set and the record zero.
std::vector<std::uint8_t> StartRawReply(std::span<const std::uint8_t> request, std::size_t recordLength);

// Status and text (at most 511 bytes and a NUL; the rest of the text area zero).
void SetRawReplyStatus(std::vector<std::uint8_t>& reply, std::uint32_t status, std::string_view text);

// Compresses the record when that makes it smaller; then sets the compressed
// flag, the record length and the total length. Otherwise leaves them.
void CompressRawReplyRecord(std::vector<std::uint8_t>& reply);

// A reply without a record: the request's first 552 bytes with the status and text.
std::vector<std::uint8_t> RawStatusReply(
    std::span<const std::uint8_t> request, std::uint32_t status, std::string_view text);

// The 832-byte reply to a kind or operation that is not served.
std::vector<std::uint8_t> UnsupportedRawReply();

// Sends the whole reply; a socket error stops it (false; the connection stays open).
bool SendRawReply(net::Socket socket, std::span<const std::uint8_t> reply);

} // namespace tw::authserver

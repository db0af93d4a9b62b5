/*
 * Converts between records and whole raw messages. BuildRawMessage puts a head before a record for
 * ClientLink::Exchange to send, and ReadRawReply takes status, text and record out of what
 * Exchange returns, inflating the record when the head says so.
 */
#include "libs/authclient/src/RawMessage.h"

#include "common/net/CompressedBuffer.h"
#include "common/net/WireFormat.h"

#include <algorithm>
#include <cstring>

namespace tw::authclient {
namespace {

// Largest record a reply may inflate to.
constexpr std::size_t kMaxInflatedRecord = 256u << 20;

} // namespace

std::vector<std::uint8_t> BuildRawMessage(rawrequest::Kind kind, std::span<const std::uint8_t> record, bool compressed)
{
    using namespace rawrequest;
    // Zero filling covers the head bytes not stored below and the four bytes after the record.
    std::vector<std::uint8_t> message(kFrameSize + record.size(), 0);
    std::uint8_t* head = message.data();
    net::storeLe32(head + kTotalLengthOffset, static_cast<std::uint32_t>(message.size()));
    net::storeLe32(head + kCompressedOffset, compressed ? 1 : 0);
    net::storeLe32(head + kOpcodeOffset, kOpcode);
    net::storeLe32(head + kRecordLengthOffset, kind == kOptionsCache ? static_cast<std::uint32_t>(record.size()) : 0);
    net::storeLe32(head + kKindOffset, kind);
    std::copy(record.begin(), record.end(), message.begin() + kRecordOffset);
    return message;
}

RawReply ReadRawReply(std::span<const std::uint8_t> message, Inflate inflate)
{
    using namespace rawrequest;
    RawReply reply;
    const std::uint8_t* head = message.data();
    reply.status = net::loadLe32(head + kStatusOffset);
    const char* text = reinterpret_cast<const char*>(head + kTextOffset);
    // The limit ends a text that has no NUL at 511 bytes instead of running on into the record.
    reply.text.assign(text, strnlen(text, kTextSize - 1));

    // The record starts at 548 but the frame counts 552 bytes, so a 600-byte reply holds 48 record
    // bytes and the last four are left out.
    const std::span<const std::uint8_t> received = message.subspan(kRecordOffset, message.size() - kFrameSize);
    if (net::loadLe32(head + kCompressedOffset) != 0) {
        // The length field comes from the server and may exceed what arrived, so the smaller value
        // is used.
        const std::size_t length = std::min<std::size_t>(net::loadLe32(head + kRecordLengthOffset), received.size());
        // Checked first: the inflater reports its failures on standard output.
        if (net::IsCompressedBuffer(received.data(), length) && net::loadLe32(received.data()) <= kMaxInflatedRecord) {
            auto inflated = net::DecompressBuffer(received.data(), length, kMaxInflatedRecord);
            if (inflated) {
                reply.record = std::move(inflated.value());
                return reply;
            }
        }
        // Reached when the record is marked compressed but did not inflate: Required gives up
        // here, Optional falls through to the raw bytes.
        if (inflate == Inflate::Required)
            return reply;
    }
    reply.record.emplace(received.begin(), received.end());
    return reply;
}

} // namespace tw::authclient

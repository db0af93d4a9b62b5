/*
 * Dispatches an opcode-1000 request by its kind and serves the options cache itself. For the
 * cache, the record is bounded by the received bytes, inflated if need be, and checked for size,
 * operation and terminated strings before OptionsCache runs. The outcome then becomes either a
 * frame with a record or a bare status frame. Each check relies on the ones before it, so their
 * order matters.
 */
#include "authserver/RawRequest.h"

#include "authserver/Connection.h"
#include "authserver/Listener.h"
#include "authserver/OdbcProxy.h"
#include "authserver/OptionsCache.h"
#include "authserver/RawReply.h"
#include "authserver/RequestHandlers.h"
#include "authserver/RequestLoop.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"
#include "common/net/CompressedBuffer.h"
#include "common/net/RawRequestLayout.h"
#include "common/net/WireFormat.h"

#include <cstring>

namespace tw::authserver {

namespace {

using namespace rawrequest;

void sendStatus(RequestContext& request, std::span<const std::uint8_t> image, std::string_view text)
{
    request.SendRaw(RawStatusReply(image, 0, text));
}

// The reply of ops 0, 4, 5 and 6: a new record with the count and the data.
std::vector<std::uint8_t> recordReply(std::span<const std::uint8_t> image, const OptionsCache::Outcome& outcome)
{
    // The outcome's recordLength is only a minimum: the record grows when the data, which starts
    // at offset 276, and the slack after it need more.
    const std::size_t length = std::max(outcome.recordLength, kCacheDataOffset + outcome.data.size() + kSlackSize);
    std::vector<std::uint8_t> reply = StartRawReply(image, length);
    SetRawReplyStatus(reply, outcome.status, outcome.text);
    std::uint8_t* record = reply.data() + kRecordOffset;
    net::storeLe32(record + kCacheCountOffset, outcome.count);
    std::memcpy(record + kCacheDataOffset, outcome.data.data(), outcome.data.size());
    // Must follow the count and data, which are written at their uncompressed offsets.
    CompressRawReplyRecord(reply);
    return reply;
}

void handleOptionsCache(RequestContext& request, std::span<const std::uint8_t> image)
{
    const std::uint32_t length = net::loadLe32(image.data() + kRecordLengthOffset);
    // The caller has made sure that the image holds a whole frame, so the subtraction cannot wrap.
    // Adding the frame size to a length near 4 GiB instead could overflow where size_t has 32
    // bits.
    if (length > image.size() - kFrameSize) {
        sendStatus(request, image, kMalformedRequestText);
        return;
    }
    std::span<const std::uint8_t> record = image.subspan(kRecordOffset, length);
    // Declared outside the block below because `record`, and later the path and text views, may
    // point into it until Run returns.
    std::vector<std::uint8_t> inflated;
    if (net::loadLe32(image.data() + kCompressedOffset) != 0 && net::IsCompressedBuffer(record.data(), record.size())) {
        // The first four bytes of a compressed buffer announce its inflated size, so an oversized
        // record is refused before any inflating is done.
        if (net::loadLe32(record.data()) > kMaxInflatedRecord) {
            GetServerLog().PrintLines({ "RawRequest()", "  Client address ...: " + request.connection.PeerAddress(),
                text::FormatText("  Refused: the record would inflate to %u bytes", net::loadLe32(record.data())),
                "" });
            sendStatus(request, image, kMalformedRequestText);
            request.CloseAfterReply();
            return;
        }
        if (auto result = net::DecompressBuffer(record.data(), record.size(), kMaxInflatedRecord)) {
            inflated = std::move(result.value());
            record = inflated;
        }
    }
    // Repeated on the inflated bytes, since the reads below use fixed offsets into the record.
    if (record.size() < kCacheMinRecordSize) {
        sendStatus(request, image, kMalformedRequestText);
        return;
    }

    const std::uint32_t op = net::loadLe32(record.data() + kCacheOpOffset);
    const char* path = reinterpret_cast<const char*>(record.data() + kCachePathOffset);
    // strnlen stops at the field's end, so a result equal to the field size means that no NUL was
    // found; the check further down refuses such a path.
    const std::size_t pathLength = strnlen(path, kCachePathSize);
    const char* text = reinterpret_cast<const char*>(record.data() + kCacheDataOffset);
    const std::size_t textLength = strnlen(text, record.size() - kCacheDataOffset);
    GetServerLog().Trace(9, "RawRequest() kind 1, op %u", op);
    if (op >= kCacheOpCount) {
        request.SendRaw(UnsupportedRawReply());
        return;
    }
    const auto cacheOp = static_cast<CacheOp>(op);
    // Only a write uses the text, so the other operations are not refused for data without a NUL.
    const bool textMissing = cacheOp == CacheOp::Write && textLength == record.size() - kCacheDataOffset;
    if (pathLength == kCachePathSize || textMissing) {
        sendStatus(request, image, kMalformedRequestText);
        return;
    }

    const std::string& base = request.connection.BaseFolder();
    // The base folder ends with a slash, which OptionsCache expects to be left off.
    OptionsCache cache(base.substr(0, base.size() - 1), request.connection.Owner().Replies().Room());
    const OptionsCache::Outcome outcome
        = cache.Run(cacheOp, std::string_view(path, pathLength), std::string_view(text, textLength));
    if (outcome.hasRecord) {
        request.SendRaw(recordReply(image, outcome));
        return;
    }
    request.SendRaw(RawStatusReply(image, outcome.status, outcome.text));
}

} // namespace

void HandleRawRequest(RequestContext& request)
{
    const std::span<const std::uint8_t> image = request.message.GetImage();
    // Everything after this reads frame fields without a further size check. The refusal itself
    // works for a short image because StartRawReply pads it.
    if (image.size() < kFrameSize) {
        sendStatus(request, image, kMalformedRequestText);
        return;
    }
    switch (net::loadLe32(image.data() + kKindOffset)) {
    case kOptionsCache:
        handleOptionsCache(request, image);
        return;
    case kOdbcProxy:
        HandleOdbcRequest(request, image);
        return;
    default:
        request.SendRaw(UnsupportedRawReply());
        return;
    }
}

} // namespace tw::authserver

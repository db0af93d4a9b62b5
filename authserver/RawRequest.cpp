#include "RawRequest.h"

#include "Connection.h"
#include "RequestHandlers.h"

#include "SocketCalls.h"
#include "WireFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tw::authserver {

namespace {

constexpr std::size_t kUnsupportedReplySize = 832;
constexpr std::size_t kStatusOffset = 32;
constexpr std::size_t kTextOffset = 36;
constexpr std::size_t kSendChunk = 32'768;
constexpr std::string_view kUnsupportedText = "Unsupported operation.";

} // namespace

void HandleRawRequest(RequestContext& request)
{
    std::array<std::uint8_t, kUnsupportedReplySize> reply {};
    net::storeLe32(reply.data(), static_cast<std::uint32_t>(reply.size()));
    net::storeLe32(reply.data() + kStatusOffset, 0);
    std::memcpy(reply.data() + kTextOffset, kUnsupportedText.data(), kUnsupportedText.size());

    for (std::size_t sent = 0; sent < reply.size();) {
        const long count = net::sendBytes(
            request.connection.Socket(), reply.data() + sent, std::min(kSendChunk, reply.size() - sent));
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

} // namespace tw::authserver

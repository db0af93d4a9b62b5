/*
 * Turns a caller's ODBC request into the record behind a raw head and hands back the reply's text
 * and record. The fixed fields and item views are gathered first and packed together, then
 * ClientLink::Exchange carries the message. When no reply comes, the result keeps its defaults and
 * the reason stays in the link's last error.
 */
#include "libs/authclient/src/OdbcRequestClient.h"

#include "common/net/OdbcRequestRecord.h"
#include "common/net/WireFormat.h"
#include "libs/authclient/src/ClientLink.h"
#include "libs/authclient/src/RawMessage.h"

#include <cstring>

namespace tw::authclient {

OdbcReply SendOdbcRequest(ClientLink& link, const KORAuthSvrODBCRequest& request)
{
    using namespace rawrequest;
    std::uint8_t fixed[kOdbcLengthsOffset] = {};
    std::memcpy(fixed, request.reserved1, sizeof request.reserved1);
    net::storeLe32(fixed + kOdbcOpOffset, request.operation);
    std::memcpy(fixed + kOdbcOpOffset + 4, request.reserved2, sizeof request.reserved2);
    net::storeLe32(fixed + kOdbcResultOffset, request.status);
    std::memcpy(fixed + kOdbcResultOffset + 4, request.reserved3, sizeof request.reserved3);

    OdbcItems texts;
    OdbcItems data;
    for (std::size_t i = 0; i < kOdbcItemCount; ++i) {
        // A null pointer leaves its slot unset, while an empty string is still packed as an item
        // of its own.
        if (request.texts[i])
            texts[i] = std::string_view(request.texts[i]);
        // The length comes from the request, so data may contain NUL bytes.
        if (request.data[i])
            data[i] = std::string_view(static_cast<const char*>(request.data[i]), request.lengths[i]);
    }
    const std::vector<std::uint8_t> record = PackOdbcRecord(fixed, texts, data);

    OdbcReply reply;
    const auto message = link.Exchange(BuildRawMessage(kOdbcProxy, record, false));
    if (!message)
        return reply;
    // With Required, a compressed record that does not inflate is left out, yet the reply still
    // counts as arrived and keeps its text.
    RawReply read = ReadRawReply(*message, Inflate::Required);
    reply.arrived = true;
    reply.text = std::move(read.text);
    reply.record = std::move(read.record);
    return reply;
}

} // namespace tw::authclient

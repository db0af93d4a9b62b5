#include "libs/authclient/tests/OdbcProxyClient.h"

#include "common/net/RawRequestLayout.h"
#include "common/net/WireFormat.h"

namespace tw::authclient::testing {

std::vector<std::string> OdbcAnswer::Entries(std::size_t slot) const
{
    std::vector<std::string> entries;
    const std::string& bytes = outputs.at(slot);
    // Two NUL bytes are the empty list; otherwise the last byte is the list's closing NUL.
    if (bytes == std::string(2, '\0'))
        return entries;
    for (std::size_t at = 0; at + 1 < bytes.size();) {
        const std::size_t end = bytes.find('\0', at);
        entries.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return entries;
}

OdbcAnswer CallOdbc(std::uint32_t op, const std::vector<std::string>& parameters, SendOdbcRequest send, FreeString free)
{
    using namespace rawrequest;
    KORAuthSvrODBCRequest request {};
    request.operation = op;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        request.data[i] = parameters[i].data();
        request.lengths[i] = static_cast<std::uint32_t>(parameters[i].size());
    }
    char* reply = nullptr;
    char text[kTextSize] = {};
    OdbcAnswer answer;
    send(&request, &reply, text);
    if (!reply)
        return answer;
    answer.arrived = true;
    answer.text = text;
    const auto* record = reinterpret_cast<const std::uint8_t*>(reply);
    answer.result = static_cast<std::int32_t>(net::loadLe32(record + kOdbcResultOffset));
    answer.outputs.resize(kOdbcItemCount);
    for (std::size_t i = 0; i < kOdbcItemCount; ++i) {
        const std::uint32_t offset = net::loadLe32(record + kOdbcDataOffsetsOffset + 4 * i);
        const std::uint32_t length = net::loadLe32(record + kOdbcLengthsOffset + 4 * i);
        if (offset != 0)
            answer.outputs[i].assign(reply + kOdbcItemAreaOffset + offset, length);
    }
    free(reply);
    return answer;
}

std::string List(const std::vector<std::string>& entries)
{
    std::string list;
    for (const std::string& entry : entries)
        list += entry + '\0';
    return list + '\0';
}

} // namespace tw::authclient::testing

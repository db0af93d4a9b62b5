// libFuzzer target of the authorization server's raw requests past the
// receiver: arbitrary bytes arrive on a connected stream socket from a peer
// that has not logged in, are received as the request loop receives them and,
// as opcode 1000, handed to HandleRawRequest as kind 1 (the options cache, in
// a folder of its own under the temporary folder). Every request must get
// exactly one raw reply, at least as long as its frame, whose total length is
// its size. The options cache writes its listings on the standard output,
// which the test closes.
//
// Input: the bytes the peer sends; their kind field is set to 1.
#include "authserver/Connection.h"
#include "authserver/Listener.h"
#include "authserver/OptionsCache.h"
#include "authserver/RawRequest.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerCommsHost.h"
#include "authserver/ServerLog.h"
#include "authserver/ServerSettings.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/RawRequestLayout.h"
#include "common/net/WireFormat.h"
#include "testing/FuzzCheck.h"
#include "testing/QueuedBytes.h"
#include "testing/TempFolder.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using tw::testsupport::FuzzCheck;

namespace {

using namespace tw::rawrequest;

// The receive limit of a connection that has not logged in.
constexpr std::uint32_t kUnauthenticatedLimit = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes are written before they are read: they must fit the socket's buffer.
    if (size > 70'000)
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= kKindOffset + 4)
        tw::net::storeLe32(bytes.data() + kKindOffset, kOptionsCache);
    const tw::UniqueFd socket = tw::testsupport::SocketWithBytes(bytes);
    FuzzCheck(socket.isValid());

    // The server folder beside the options cache, removed when the run ends.
    static const tw::testsupport::TempFolder folders("tw-rawrequest-fuzz");
    static const std::string folder = [] {
        folders.makeFolder(std::string(tw::authserver::kOptionsCacheFolderName));
        tw::authserver::GetServerLog().Open(false, false, false, folders.path().string(), "", "", "", 0);
        return folders.makeFolder("server") + "/";
    }();
    tw::net::CAuthSvrMessage message(tw::net::TransportPolicy::server(), tw::authserver::GetServerCommsHost());
    message.SetReceiveLimit(kUnauthenticatedLimit);
    std::string error;
    if (message.Receive(socket.get(), error) && message.GetOpcode() == kOpcode) {
        tw::authserver::Listener listener(tw::authserver::GetServerSettings(), folder);
        // The connection owns the socket it is given: a copy of the receiving end.
        tw::authserver::Connection connection(listener, 1, dup(socket.get()), "127.0.0.1", folder, 0);
        tw::authserver::RequestContext request(connection, message);
        tw::authserver::HandleRawRequest(request);
        FuzzCheck(request.reply == tw::authserver::RequestContext::Reply::Raw);
        const std::vector<std::uint8_t>& reply = request.rawReply;
        FuzzCheck(reply.size() >= kFrameSize && tw::net::loadLe32(reply.data() + kTotalLengthOffset) == reply.size());
    }
    return 0;
}

// The ODBC worker (OdbcWorker.h): confines its writes to the folders and
// files named on its command line ("--folder=<path>", "--file=<path>"),
// says so on the channel (descriptor 3) with an empty message, or sends the
// reason and ends; then runs one call per message until the channel closes.

#include "authserver/OdbcCall.h"
#include "authserver/WriteConfinement.h"

#include <string_view>

namespace {

constexpr int kChannel = 3;

} // namespace

int main(int argc, char** argv)
{
    using namespace tw::authserver;
    WriteRules rules;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--folder="))
            rules.folders.emplace_back(argument.substr(9));
        else if (argument.starts_with("--file="))
            rules.files.emplace_back(argument.substr(7));
        else
            return WriteMessage(kChannel, "unknown argument " + std::string(argument)) ? 2 : 3;
    }
    if (const tw::Status confined = ConfineWrites(rules); !confined.isOk())
        return WriteMessage(kChannel, confined.message()) ? 1 : 3;
    if (!WriteMessage(kChannel, {}))
        return 3;
    for (;;) {
        const auto request = ReadMessage(kChannel);
        if (!request)
            return 0;
        std::uint32_t op = 0;
        OdbcCall call;
        if (!DecodeOdbcRequest(*request, op, call) || !OpensDataSource(op))
            return 2;
        CallOdbcLibrary(op, call);
        if (!WriteMessage(kChannel, EncodeOdbcReply(call)))
            return 0;
    }
}

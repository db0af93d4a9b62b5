// The ODBC worker (OdbcWorker.h): confines itself to the folders, files and
// ports named on its command line ("--folder=<path>", "--file=<path>",
// "--read-folder=<path>", "--read-file=<path>", "--connect-port=<port>"),
// starts the thread that ends it with the server, says so on the channel
// (descriptor 3) with an empty message, or sends the reason and ends; then
// runs one call per message until the channel closes, and ends at once when
// it closes during a call (the server has gone).

#include "authserver/LandlockConfinement.h"
#include "authserver/OdbcCall.h"
#include "base/Sanitizers.h"

#include <poll.h>
#include <unistd.h>

#include <charconv>
#include <ctime>
#include <string_view>
#include <system_error>
#include <thread>

// The SQLite ODBC driver switches extension loading on for every connection
// it opens, which lets SQL load any library with load_extension(); it has no
// setting to leave it off. The worker's own definition, which the loader
// binds the driver's call to (it is exported, OdbcWorkerExports.list),
// refuses instead, so extensions load neither through SQL nor through the
// driver's "LoadExt" setting.
extern "C" int sqlite3_enable_load_extension(struct sqlite3* database, int on);
extern "C" int sqlite3_enable_load_extension(struct sqlite3*, int)
{
    constexpr int kSqliteError = 1;
    return kSqliteError;
}

namespace {

constexpr int kChannel = 3;

bool addArgument(tw::authserver::ConfinementRules& rules, std::string_view argument)
{
    const auto value = [argument](std::string_view option) { return std::string(argument.substr(option.size())); };
    if (argument.starts_with("--folder="))
        rules.writeFolders.push_back(value("--folder="));
    else if (argument.starts_with("--file="))
        rules.writeFiles.push_back(value("--file="));
    else if (argument.starts_with("--read-folder="))
        rules.readFolders.push_back(value("--read-folder="));
    else if (argument.starts_with("--read-file="))
        rules.readFiles.push_back(value("--read-file="));
    else if (argument.starts_with("--connect-port=")) {
        const std::string text = value("--connect-port=");
        std::uint16_t port = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
        if (error != std::errc() || end != text.data() + text.size())
            return false;
        rules.connectPorts.push_back(port);
    } else
        return false;
    return true;
}

// Ends the worker once the server's end of the channel closes, also while
// a call runs in the driver and nothing reads the channel: a server that
// has gone leaves no statement running. Polled for the hang-up only, so the
// channel's messages stay for the calls.
void endWithTheServer()
{
    pollfd channel { kChannel, POLLRDHUP, 0 };
    while (::poll(&channel, 1, -1) <= 0) { }
    ::_exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tw::authserver;
    ConfinementRules rules;
    for (int i = 1; i < argc; ++i)
        if (!addArgument(rules, argv[i]))
            return WriteMessage(kChannel, "unknown argument " + std::string(argv[i])) ? 2 : 3;
    // The time zone is read now: its files lie outside the confinement.
    ::tzset();
    // So does /proc, where a sanitizer build's leak check lists the worker's
    // threads: the check runs now.
    tw::CheckLeaksNow();
    if (const tw::Status confined = Confine(rules); !confined.isOk())
        return WriteMessage(kChannel, confined.message()) ? 1 : 3;
    // Started before the worker says it is ready, so that a thread the
    // system refuses is told to the server with the reason.
    try {
        std::thread(endWithTheServer).detach();
    } catch (const std::system_error& error) {
        return WriteMessage(kChannel, "no thread to watch for the server's end: " + error.code().message()) ? 1 : 3;
    }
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

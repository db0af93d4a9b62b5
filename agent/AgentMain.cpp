#include "agent/AgentMain.h"

#include "agent/AgentCommandLine.h"
#include "agent/AgentKeys.h"
#include "agent/AgentServer.h"
#include "agent/InstallationKeyClient.h"
#include "common/net/CommsHost.h"
#include "common/net/Md5Digest.h"
#include "common/security/SecurityKeyStore.h"
#include "platform/posix/SecretLine.h"
#include "platform/service/ServiceInstaller.h"
#include "platform/service/ServiceManager.h"
#include "platform/service/StopSignalWatcher.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace tw::agent {
namespace {

std::string programPath(const char* argv0)
{
    char path[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string(argv0);
}

void printLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
}

// The key given on the command line, or read from standard input for "-";
// none (with the reason printed) when nothing could be read.
std::optional<std::string> keyArgument(const std::string& value, const std::string& prompt)
{
    if (value != "-")
        return value;
    auto read = readSecretLine(STDIN_FILENO, STDERR_FILENO, prompt,
        { "Nothing was read from standard input", "The standard input is UTF-16 text; save it as UTF-8" });
    if (!read) {
        std::fprintf(stderr, "%s\n", read.status().message().c_str());
        return std::nullopt;
    }
    return std::move(read.value());
}

int setKey(const AgentOptions& options)
{
    const auto given = keyArgument(options.keyValue, "Key text: ");
    if (!given)
        return 1;
    const std::string& key = *given;
    if (key.empty()) {
        std::fprintf(stderr, "An empty key is not stored.\n");
        return 1;
    }
    const security::CSecurityKeyStore store;
    if (!store.SetKey(kAgentKeys, options.keySlot, key)) {
        std::fprintf(
            stderr, "Key %u could not be stored under %s.\n", options.keySlot, store.KeyPath(kAgentKeys).c_str());
        return 1;
    }
    std::fprintf(stderr, "Key %u stored.\n", options.keySlot);
    return 0;
}

// Fetches the domain key an installation key opens and stores it; what is
// printed names the slot and the domain, never a key.
int installKey(const AgentOptions& options)
{
    const auto keyText = keyArgument(options.keyValue, "Installation key: ");
    if (!keyText)
        return 1;
    const std::string server = options.server.Target();
    const auto installed = RequestAgentKey(options.server, *keyText, net::stderrCommsHost());
    if (!installed) {
        std::fprintf(stderr, "No keys were installed from the Authorization Server at %s: %s\n", server.c_str(),
            installed.status().message().c_str());
        return 1;
    }
    const security::CSecurityKeyStore store;
    if (const Status stored = StoreInstalledKey(store, *installed); !stored) {
        std::fprintf(stderr, "%s\n", stored.message().c_str());
        return 1;
    }
    if (installed->domainName.empty())
        std::fprintf(stderr, "Key %u installed from %s.\n", installed->keySlot, server.c_str());
    else
        std::fprintf(stderr, "Key %u of domain %s (ID=%08x) installed from %s.\n", installed->keySlot,
            installed->domainName.c_str(), installed->domainId, server.c_str());
    return 0;
}

// Runs a key option; on a system whose OpenSSL offers no MD5 no key can be
// sealed for the store or used in a handshake, and the option ends with
// that reason.
int runKeyOption(int (*option)(const AgentOptions&), const AgentOptions& options)
{
    try {
        return option(options);
    } catch (const net::DigestUnavailable& unavailable) {
        std::fprintf(stderr, "%s\n", unavailable.what());
        return 1;
    }
}

// `configFile` is the one given on the command line, empty for none: the
// service then finds the file beside the program, or runs on the defaults
// where there is none, as the program run without -cfg does. A file that
// names paths relative to the current folder has the service started in
// this one, so that they name the same files there.
int install(const std::string& program, const std::string& configFile, const AgentConfig& config)
{
    service::ServiceUnit unit;
    unit.serviceName = kAgentServiceName;
    unit.displayName = kAgentServiceName;
    unit.executable = program;
    if (!configFile.empty()) {
        // A relative name is made whole from the current folder, which the
        // system may be unable to name (removed, or a path too long for it).
        std::error_code unnamed;
        const std::filesystem::path whole = std::filesystem::absolute(configFile, unnamed);
        if (unnamed) {
            std::fprintf(
                stderr, "Cannot find the full path of %s: %s\n", configFile.c_str(), unnamed.message().c_str());
            return 1;
        }
        unit.arguments = { "-cfg=" + whole.string() };
    }
    if (config.relativePaths) {
        std::error_code unnamed;
        unit.workingFolder = std::filesystem::current_path(unnamed);
        if (unnamed) {
            std::fprintf(stderr,
                "Cannot find the current folder, which the configuration's paths are relative to: %s\n",
                unnamed.message().c_str());
            return 1;
        }
    }
    unit.automaticStart = true;
    unit.notifiesReady = true;
    // A unit that is there stays, with what its administrator changed in it.
    const service::InstallResult result = service::ServiceInstaller().install(unit, Existing::Keep);
    printLines(result.notes);
    if (result.status.code() == EEXIST) {
        std::fprintf(stderr, "The service %s is already installed (%s): -remove it first to install it anew\n",
            kAgentServiceName, result.unitFile.c_str());
        return 1;
    }
    if (!result.status) {
        std::fprintf(stderr, "%s\n", result.status.message().c_str());
        return 1;
    }
    std::fprintf(stderr, "Installed %s\n", result.unitFile.c_str());
    return 0;
}

int remove()
{
    const service::RemoveResult result = service::ServiceInstaller().remove(kAgentServiceName);
    printLines(result.notes);
    if (!result.status) {
        std::fprintf(stderr, "%s\n", result.status.message().c_str());
        return 1;
    }
    std::fprintf(stderr, "Removed the service %s\n", kAgentServiceName);
    return 0;
}

int run(AgentConfig config)
{
    AgentServer server(std::move(config));
    // Watch before listening: a client may connect, and a stop request
    // follow, as soon as the port is open.
    const service::StopSignalWatcher watcher([&server](int signal) {
        server.Log().Info("Stopping on signal " + std::to_string(signal));
        server.RequestStop();
    });
    // An agent that no stop signal could end cleanly is not started.
    if (const Status& watching = watcher.status(); !watching) {
        server.Log().Info(watching.message());
        return 1;
    }
    if (const Status listening = server.Listen(); !listening) {
        server.Log().Info(listening.message());
        return 1;
    }
    service::notifyServiceManager("READY=1");
    server.Run();
    service::notifyServiceManager("STOPPING=1");
    server.Stop();
    server.Log().Info("Stopped");
    return 0;
}

} // namespace

int AgentMain(int argc, char** argv)
{
    // The agent waits for every program it starts: SIGCHLD ignored by its
    // starter, under which the system would reap them and drop their exit
    // status, goes back to its default.
    std::signal(SIGCHLD, SIG_DFL);
    // A log pipe whose reader has gone fails the write instead of ending the
    // agent; the programs it runs start with every signal at its default.
    std::signal(SIGPIPE, SIG_IGN);
    const AgentOptions options = ParseAgentCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s\n", options.error.c_str());
        printLines(AgentUsageLines());
        return 2;
    }
    const std::string program = programPath(argv[0]);
    switch (options.action) {
    case AgentOptions::Action::SetKey:
        return runKeyOption(setKey, options);
    case AgentOptions::Action::InstallKey:
        return runKeyOption(installKey, options);
    case AgentOptions::Action::Remove:
        return remove();
    case AgentOptions::Action::Install:
    case AgentOptions::Action::Run:
        break;
    }
    const std::string configFile = options.configFile.empty() ? AgentConfig::FileNameFor(program) : options.configFile;
    const bool mustExist = !options.configFile.empty();
    // A name that cannot be looked at is loaded too, so that its error is told.
    std::error_code unreadable;
    auto config = mustExist || std::filesystem::exists(configFile, unreadable) || unreadable
        ? AgentConfig::Load(configFile)
        : Result<AgentConfig>(AgentConfig());
    if (!config) {
        std::fprintf(stderr, "%s\n", config.status().message().c_str());
        return 1;
    }
    if (options.action == AgentOptions::Action::Install)
        return install(program, options.configFile, *config);
    return run(std::move(config.value()));
}

} // namespace tw::agent

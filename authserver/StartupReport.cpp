/*
 * Turns start-up facts about the program, the host, the security keys and the settings into text
 * and passes it to the process's ServerLog. The functions share no state besides that log and do
 * not call one another. Two of them depend on what the caller hands in: the key store is asked for
 * its slot states, and the settings object supplies both its values and the problems found with
 * them.
 */
#include "authserver/StartupReport.h"

#include "authserver/BuildNumber.h"
#include "authserver/ServerLog.h"
#include "authserver/ServerProduct.h"
#include "authserver/ServerSettings.h"

#include "common/net/Md5Digest.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "platform/hostinfo/HostInfo.h"
#include "platform/hostinfo/LoadedModules.h"

namespace tw::authserver {

void ReportLoadedModules()
{
    ServerLog& log = GetServerLog();
    log.Print("%s build %u", kProductTitle, GetBuildNumber());
    log.PrintText(kNoticeText);
    log.PrintText("");
    log.PrintLines(hostinfo::loadedModuleReport(hostinfo::loadedModuleFiles()));
}

void PrintHostReport()
{
    hostinfo::CHostInfo host(hostinfo::ProductRows { kProductTitle, kDisplayName, kBuiltInServiceName });
    // The report arrives line by line through the callback, so each line goes to the log as it is
    // produced.
    host.PrintReport([](const std::string& line) { GetServerLog().PrintText(line); });
}

void PrintSecurityKeys(const security::CSecurityKeyStore& store)
{
    std::vector<std::string> keys;
    std::vector<std::string> states;
    // Without MD5 no key can be read; the server still starts, and refuses
    // each request that needs the keys with the same reason.
    try {
        store.GetKeyStates(security::kServerKeys, keys, states);
    } catch (const net::DigestUnavailable& error) {
        GetServerLog().PrintBlock("Security Keys", { std::string("Keys not read: ") + error.what() });
        return;
    }
    std::vector<std::string> lines;
    // The slot number is the index in states, so the fourth state is printed as "Key 3". The keys
    // were fetched as well, but only the states reach the log.
    for (unsigned slot = 0; slot < states.size(); ++slot)
        lines.push_back(text::FormatText("Key %u ...: %s", slot, states[slot].c_str()));
    GetServerLog().PrintBlock("Security Keys", lines);
}

void PrintConfiguration(const ServerSettings& settings)
{
    GetServerLog().PrintBlock("Configuration",
        {
            text::FormatText("Append entries to logfile .....: %s", yesNo(settings.Append())),
            text::FormatText("Display messages on console ...: %s", yesNo(settings.Console())),
            text::FormatText("Debug level ...................: %u", static_cast<unsigned>(settings.DebugLevel())),
            text::FormatText("Write messages to logfile .....: %s", yesNo(settings.LogFile())),
            text::FormatText("Port number ...................: %u", static_cast<unsigned>(settings.Port())),
        });
    // Problems get an error block of their own after the settings, which are printed in either
    // case.
    if (!settings.Problems().empty())
        GetServerLog().PrintError("Configuration File", settings.Problems());
}

} // namespace tw::authserver

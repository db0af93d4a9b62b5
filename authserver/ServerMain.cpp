#include "ServerMain.h"

#include "AuthServerService.h"
#include "BuildNumber.h"
#include "KeyMaintenance.h"
#include "ProgramPath.h"
#include "ServerCommandLine.h"
#include "ServerLog.h"
#include "ServerProduct.h"
#include "ServerSettings.h"
#include "StartupReport.h"

#include "SecurityKeyPaths.h"
#include "SecurityKeyStore.h"

#include <cstdio>

namespace tw::authserver {

namespace {

constexpr int kUsageExitCode = 1;

int printUsage()
{
    for (const std::string& line : ServerUsageLines())
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return kUsageExitCode;
}

// Carries out the maintenance option; false is a usage error.
bool runMaintenance(const ServerOptions& options)
{
    if (IsEnhancedSecurityOption(options.maintenanceOption)) {
        std::fprintf(stderr, "%s: Enhanced Security maintenance is not available in this server.\n",
            options.maintenanceOption.c_str());
        return false;
    }
    return RunKeyMaintenance(
        security::CSecurityKeyStore(), security::kServerKeys, options.maintenanceOption, options.maintenanceValue);
}

} // namespace

int RunAuthServer(int argc, char** argv)
{
    const CProgramPath program;
    ServerLog& log = GetServerLog();
    log.SetTraceLevel(0);

    ServerSettings& settings = GetServerSettings();
    settings.Load({}, program.FullPath());
    ServerOptions options;
    options.append = settings.Append();
    options.console = settings.Console();
    options.logFile = settings.LogFile();
    std::vector<std::string> commandLine(argv, argv + argc);
    ParseServerCommandLine({ commandLine.begin() + (argc > 0 ? 1 : 0), commandLine.end() }, options);
    if (options.traceLevel)
        log.SetTraceLevel(*options.traceLevel);

    if (options.maintenance) {
        if (runMaintenance(options))
            return 0;
        options.usageError = true;
    }
    if (options.usageError)
        return printUsage();

    log.Open(options.console, options.logFile, options.append, program.Folder(), kLogFileName, kLogBaseName,
        kLogExtension, std::time(nullptr));
    ReportLoadedModules();
    PrintHostReport();
    PrintSecurityKeys(security::CSecurityKeyStore());
    PrintConfiguration(settings);

    const std::string versionText = text::FormatText("%s build %d", kProductTitle, static_cast<int>(GetBuildNumber()));
    AuthServerService service(settings.ServiceName(), versionText, std::move(commandLine), program.Folder() + "/");
    if (settings.DebugLevel() != 0)
        service.SetConsole(true);
    service.RunMode();
    return 0;
}

} // namespace tw::authserver

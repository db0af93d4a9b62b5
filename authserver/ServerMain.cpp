#include "authserver/ServerMain.h"

#include "authserver/AuthServerService.h"
#include "authserver/BuildNumber.h"
#include "authserver/KeyMaintenance.h"
#include "authserver/ProgramPath.h"
#include "authserver/ServerCommandLine.h"
#include "authserver/ServerLog.h"
#include "authserver/ServerProduct.h"
#include "authserver/ServerSettings.h"
#include "authserver/ServiceBase.h"
#include "authserver/StartupReport.h"

#include "common/net/Md5Digest.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "platform/posix/SecretLine.h"

#include "base/Result.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace tw::authserver {

namespace {

constexpr int kUsageExitCode = 1;
constexpr int kFailedExitCode = 2;
constexpr int kNotServedExitCode = 3;

// The value of a key option that stands for "read the key from the standard
// input", where neither the shell's history nor the process list shows it.
constexpr const char* kKeyFromInput = "-";
constexpr SecretLineTexts kKeyInputTexts { "No key was read from the standard input.",
    "The standard input is UTF-16 text; save it as UTF-8." };

// The entry's options, then the words it leaves to the service framework.
int printUsage()
{
    for (const std::string& line : ServerUsageLines())
        std::printf("%s\n", line.c_str());
    std::printf("\n");
    for (const std::string& line : ServiceBase::HelpLines())
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return kUsageExitCode;
}

// Carries out the maintenance option. A key given as "-" is read from the
// standard input (every value but the domain name of -SD is a key).
MaintenanceResult runMaintenance(const ServerOptions& options)
{
    std::string value = options.maintenanceValue;
    if (value == kKeyFromInput && strncasecmp(options.maintenanceOption.c_str() + 1, "SD", 2) != 0) {
        Result<std::string> key = readSecretLine(STDIN_FILENO, STDERR_FILENO, "Key: ", kKeyInputTexts);
        if (!key) {
            std::printf("%s\n", key.status().message().c_str());
            return MaintenanceResult::Failed;
        }
        value = std::move(key.value());
    }
    // On a system whose OpenSSL offers no MD5 no key can be sealed for the
    // store or read from it.
    try {
        return RunKeyMaintenance(
            security::CSecurityKeyStore(), security::kServerKeys, options.maintenanceOption, value);
    } catch (const net::DigestUnavailable& unavailable) {
        std::printf("%s\n", unavailable.what());
        return MaintenanceResult::Failed;
    }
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
        const MaintenanceResult result = runMaintenance(options);
        // What an option prints (a key listing, a new key) is its answer,
        // often sent to a file; the last of it reaches the file only at a
        // flush, so a disk that cannot take it whole shows only there. The
        // error mark stays from a flush made before, whose errno is gone.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fputs("The output could not be written whole.\n", stderr);
            return kFailedExitCode;
        }
        if (result == MaintenanceResult::Done)
            return 0;
        if (result == MaintenanceResult::Failed)
            return kFailedExitCode;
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
    // The report above says why.
    if (settings.ReadFailed())
        return kFailedExitCode;

    const std::string versionText = text::FormatText("%s build %d", kProductTitle, static_cast<int>(GetBuildNumber()));
    AuthServerService service(settings.ServiceName(), versionText, std::move(commandLine), program.Folder() + "/");
    if (settings.DebugLevel() != 0)
        service.SetConsole(true);
    service.RunMode();
    if (service.ModeFailed())
        return kFailedExitCode;
    return service.RunFailed() ? kNotServedExitCode : 0;
}

} // namespace tw::authserver

#include "authserver/AuthServerService.h"

#include "authserver/Listener.h"
#include "authserver/OdbcWorker.h"
#include "authserver/OptionsCache.h"
#include "authserver/ServerFileUtilities.h"
#include "authserver/ServerLog.h"
#include "authserver/ServerProduct.h"
#include "authserver/ServerSettings.h"

namespace tw::authserver {

namespace {

constexpr unsigned kStartWaitHintMs = 300'000;
constexpr unsigned kStopWaitHintMs = 60'000;
constexpr unsigned kStopRounds = 10;
constexpr std::chrono::milliseconds kStopRound { 1000 };
// How deep the options cache's sub-folders are searched for unfinished writes.
constexpr int kCacheFolderDepth = 16;

} // namespace

AuthServerService::AuthServerService(
    std::string serviceName, std::string versionText, std::vector<std::string> commandLine, std::string baseFolder)
    : ServiceBase(std::move(serviceName), kDisplayName, std::move(versionText), kNoticeText, std::move(commandLine),
        service::UnitControl::fromEnvironment())
    , m_baseFolder(std::move(baseFolder))
{
}

void AuthServerService::Run()
{
    ServerLog& log = GetServerLog();
    SetStatus(kStartPending, kStartWaitHintMs, 0);
    unsigned built = kRunStateBuilt;
    m_runState.compare_exchange_strong(built, kRunStateStarting);
    {
        Listener listener(GetServerSettings(), m_baseFolder);
        // Writes that the end of an earlier run cut short: the areas below
        // the base folder, and the options cache with its sub-folders. Only
        // once the port is this server's: a second start beside a running
        // server would take the writes it has under way.
        const auto removeUnfinished = [this] {
            RemoveTemporaryFiles(m_baseFolder, 1);
            RemoveTemporaryFiles(
                std::filesystem::path(m_baseFolder) / ".." / kOptionsCacheFolderName, kCacheFolderDepth);
        };
        if (listener.Start(removeUnfinished)) {
            EnterRunning();
            SetStatus(kRunning, 0, 0);
            WaitForStop();
        } else {
            SetRunFailed();
        }
        SetStatus(kStopPending, kStopWaitHintMs, 0);
        listener.Stop();
        // A call that waits for the ODBC worker waits for no socket: it ends
        // only with the worker.
        GetOdbcWorker().Interrupt();
        std::size_t active = listener.ActiveCount();
        for (unsigned round = 0; round < kStopRounds && active > 0; ++round) {
            log.Trace(9, "Sleep loop %u, threads = %zu", round, active);
            active = listener.WaitForConnectionsToEnd(kStopRound);
        }
        log.Trace(9, "Sleep over, threads = %zu", active);
    }
    SetStatus(kStopped, 0, 0);
}

} // namespace tw::authserver

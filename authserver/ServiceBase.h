#pragma once
// ServiceBase: runs the server as a service of the service manager (systemd)
// or as a console program, installs and removes its unit, and turns stop
// requests (SIGTERM, SIGINT, SIGHUP) into a signalled stop event for the run
// loop.
//
// Command-line words (program path included), compared without regard to
// case after '-' or '/': "?" or "h" help; "debug" run as a console program;
// "install [mode [account [password]]]" install the unit ("auto" starts it at
// boot, any other mode on demand; a unit names no password, so the password
// is accepted and dropped); "remove" stop, disable and delete the unit.
//
// Reported states (SetStatus): 1 stopped, 2 start pending, 3 stop pending,
// 4 running. Pause and continue have no trigger on Linux.
//
// Thread safety: Stop may be called from any thread; everything else runs on
// the thread that calls RunMode.

#include <atomic>
#include <string>
#include <vector>

#include "platform/posix/SyncEvent.h"
#include "platform/service/ServiceInstaller.h"

namespace tw::service {
class StopSignalWatcher;
}

namespace tw::authserver {

class ServiceBase {
public:
    enum ServiceState : unsigned {
        kStopped = 1,
        kStartPending = 2,
        kStopPending = 3,
        kRunning = 4,
    };
    // Run states of the run loop.
    enum RunState : unsigned {
        kRunStateRunning = 1,
        kRunStateStarting = 2,
        kRunStateStopRequested = 3,
        kRunStateBuilt = 4,
    };

    // `commandLine` holds every word of the command line, the program first.
    ServiceBase(std::string serviceName, std::string displayName, std::string versionText, std::string noticeText,
        std::vector<std::string> commandLine, service::UnitControl unitControl);
    virtual ~ServiceBase() = default;
    ServiceBase(const ServiceBase&) = delete;
    ServiceBase& operator=(const ServiceBase&) = delete;

    // The run loop: returns once the server has stopped.
    virtual void Run() = 0;

    bool IsConsole() const { return m_console; }
    void SetConsole(bool on) { m_console = on; }

    // Help, install, remove, console run or service run, the first that applies.
    void RunMode();
    // Traces the state and, in a service run, reports it to the service
    // manager; true when reported (always in a console run).
    bool SetStatus(ServiceState state, unsigned waitHint, unsigned exitCode);
    // Requests the stop: run state 3 and the stop event set.
    void Stop();
    // The run ended without serving (its listener could not start).
    bool RunFailed() const { return m_runFailed; }
    // The install, the removal or the start under the service manager
    // failed, and said so in its error block.
    bool ModeFailed() const { return m_modeFailed; }

    static const char* StateName(unsigned state);
    // The framework's help: the words it takes ("-install", "-remove",
    // "-debug", "-?"), one line each under a "Command line" title.
    static const std::vector<std::string>& HelpLines();

protected:
    // Moves the run state from "starting" to "running" unless a stop came first.
    void EnterRunning();
    // Waits until a stop has been requested.
    void WaitForStop();
    void SetRunFailed() { m_runFailed = true; }

    std::atomic<unsigned> m_runState { kRunStateBuilt };

private:
    void ParseCommandLine();
    void PrintHelp() const;
    // False after the error block of a failure. Install leaves a unit that is
    // there as it is and fails with ERROR_SERVICE_EXISTS.
    bool Install() const;
    bool Remove() const;
    void RunAsConsole();
    bool StartDispatcher();
    void ServiceMain();
    // True while the watcher runs; otherwise its failure is printed and the
    // run counts as failed.
    bool Watching(const service::StopSignalWatcher& watcher);

    SyncEvent m_stopEvent { SyncEvent::Reset::Auto };
    bool m_console = false;
    bool m_help = false;
    bool m_install = false;
    bool m_remove = false;
    bool m_automaticStart = false;
    bool m_runFailed = false;
    bool m_modeFailed = false;
    std::string m_noticeText;
    std::string m_displayName;
    std::string m_versionText;
    std::string m_serviceName;
    std::string m_accountName;
    std::string m_executable;
    std::vector<std::string> m_commandLine;
    service::UnitControl m_unitControl;
};

} // namespace tw::authserver

/*
 * Turns the command line into one mode of work and carries it out: help, install or remove through
 * the service installer, or a run on the console or under systemd. The constructor parses the
 * words into flags, which the caller may still change through SetConsole before RunMode picks a
 * branch. Both kinds of run create a signal watcher first and then call the derived class's Run,
 * which is expected to report through SetStatus and wait in WaitForStop. A stop signal reaches
 * that wait through the shared run state and the stop event. Failures end in two separate flags,
 * one for the mode and one for the run, which the program entry maps to different exit codes.
 */
#include "authserver/ServiceBase.h"

#include "authserver/ProgramPath.h"
#include "authserver/ServerLog.h"

#include "common/net/LastError.h"
#include "platform/service/ServiceManager.h"
#include "platform/service/StopSignalWatcher.h"
#include "platform/winerror/WinErrorCodes.h"

#include <cerrno>
#include <pwd.h>
#include <strings.h>

namespace tw::authserver {

namespace {

// The service process could not connect to the service controller.
constexpr std::uint32_t kErrorFailedServiceControllerConnect = 1063;

std::string systemText(std::uint32_t code)
{
    return text::CServerLastError(code).GetText();
}

// Code and text come separately because a failed Status brings its own message, while a bare
// Windows code takes its text from systemText.
void printFailureBlock(const char* heading, std::uint32_t code, const std::string& text)
{
    GetServerLog().PrintBlock(heading, { text::FormatText("Status code ...: %u", code), "Status text ...: " + text });
}

// A caller who may not change the unit folder is one the service manager
// would not open to.
void printAccessDenied()
{
    printFailureBlock("Error Opening The Service Control Manager", winerror::ERROR_ACCESS_DENIED,
        systemText(winerror::ERROR_ACCESS_DENIED));
}

// A failed Status as a Windows error code for the failure blocks.
std::uint32_t codeOf(const Status& status)
{
    // A positive code passes through unchanged, so an errno of 13 is shown as 13; zero or a
    // negative code becomes ERROR_GEN_FAILURE, as it would make no sense printed unsigned.
    return status.code() > 0 ? static_cast<std::uint32_t>(status.code()) : winerror::ERROR_GEN_FAILURE;
}

// Exactly one leading mark is skipped: "-debug" and "/DEBUG" match "debug", "--debug" does not,
// and a lone "-" is refused by the size test.
bool isWord(const std::string& argument, const char* word)
{
    return argument.size() > 1 && (argument[0] == '-' || argument[0] == '/')
        && strcasecmp(argument.c_str() + 1, word) == 0;
}

} // namespace

ServiceBase::ServiceBase(std::string serviceName, std::string displayName, std::string versionText,
    std::string noticeText, std::vector<std::string> commandLine, service::UnitControl unitControl)
    : m_noticeText(std::move(noticeText))
    , m_displayName(std::move(displayName))
    , m_versionText(std::move(versionText))
    , m_serviceName(std::move(serviceName))
    , m_executable(CProgramPath().FullPath())
    , m_commandLine(std::move(commandLine))
    , m_unitControl(std::move(unitControl))
{
    // An empty path is reported here but does not end the construction; the object stays usable
    // for the other modes.
    if (m_executable.empty())
        printFailureBlock(
            "Error Creating Service", winerror::ERROR_FILE_NOT_FOUND, systemText(winerror::ERROR_FILE_NOT_FOUND));
    // Must come last: it reads m_commandLine and sets flags whose default values have to be in
    // place already.
    ParseCommandLine();
}

void ServiceBase::ParseCommandLine()
{
    ServerLog& log = GetServerLog();
    // One past the last index means "no password given", so the trace loop below finds nothing to
    // mask.
    std::size_t passwordIndex = m_commandLine.size();
    for (std::size_t i = 0; i < m_commandLine.size(); ++i) {
        const std::string& word = m_commandLine[i];
        if (isWord(word, "?") || isWord(word, "h")) {
            m_help = true;
        } else if (isWord(word, "debug")) {
            m_console = true;
        } else if (isWord(word, "remove")) {
            m_remove = true;
        } else if (isWord(word, "install")) {
            m_install = true;
            // Each step takes the next word whatever it looks like, so a mode, account or password
            // is not read as an option. With "prog -install auto svc pw", word 2 sets the
            // automatic start, word 3 is the account and passwordIndex becomes 4. Missing words
            // leave the defaults: manual start and no account.
            if (i + 1 < m_commandLine.size())
                m_automaticStart = strcasecmp(m_commandLine[++i].c_str(), "auto") == 0;
            if (i + 1 < m_commandLine.size())
                m_accountName = m_commandLine[++i];
            if (i + 1 < m_commandLine.size())
                passwordIndex = ++i;
        }
    }
    // Tracing waits for a second pass, when the password's index is known; in the example above,
    // argument 4 appears as asterisks.
    for (std::size_t i = 0; i < m_commandLine.size(); ++i) {
        log.Trace(1, "Argument [%zu] = %s", i, i == passwordIndex ? "********" : m_commandLine[i].c_str());
        if (isWord(m_commandLine[i], "debug"))
            log.TraceText(1, "Argument set to Debug Mode");
    }
}

void ServiceBase::RunMode()
{
    GetServerLog().TraceText(1, "Start()");
    // The order of the tests settles combined words: "-install -remove" takes "-remove" as the
    // start mode, while "-remove -debug" removes and does not run. A console run leaves
    // m_modeFailed alone, since its failures are recorded by SetRunFailed.
    if (m_help)
        PrintHelp();
    else if (m_install)
        m_modeFailed = !Install();
    else if (m_remove)
        m_modeFailed = !Remove();
    else if (m_console)
        RunAsConsole();
    else
        m_modeFailed = !StartDispatcher();
}

const std::vector<std::string>& ServiceBase::HelpLines()
{
    static const std::vector<std::string> lines = {
        "Command line",
        "============",
        "-install <Auto/Manual> <username> <password> to install the service",
        "-remove                                      to remove the service",
        "-debug                                       to run on console (debug)",
        "-?                                           displays this message",
    };
    return lines;
}

void ServiceBase::PrintHelp() const
{
    GetServerLog().PrintLines(HelpLines());
}

// The numbers are those of the Windows service states; 5 to 7 have no ServiceState value here and
// serve only to name a number passed in.
const char* ServiceBase::StateName(unsigned state)
{
    switch (state) {
    case 1:
        return "Stopped";
    case 2:
        return "Start Pending";
    case 3:
        return "Stop pending";
    case 4:
        return "Running";
    case 5:
        return "Continue Pending";
    case 6:
        return "Pause Pending";
    case 7:
        return "Paused";
    default:
        return "Unknown";
    }
}

// The wait hint and exit code are traced but not passed on to the service manager.
bool ServiceBase::SetStatus(ServiceState state, unsigned waitHint, unsigned exitCode)
{
    ServerLog& log = GetServerLog();
    log.TraceText(1, "Set Service Status");
    log.Trace(1, "  New state = %s", StateName(state));
    log.Trace(1, "  Wait hint = %u", waitHint);
    log.Trace(1, "  Exit code = %u", exitCode);
    if (m_console) {
        // A configured debug level runs the service's own process on the
        // console: its service manager still waits to hear it is ready.
        if (state == kRunning)
            service::notifyServiceManager("READY=1");
        return true;
    }
    if (state == kStartPending)
        log.TraceText(1, "  Current   = Start Pending");
    else if (state == kRunning || state == kStopped)
        log.TraceText(1, "  Current   = Running / Stopped");
    const std::string status = std::string("STATUS=") + StateName(state);
    // READY=1 goes out for the running state alone, because systemd takes it as the end of the
    // start; a start-pending report carries just the status text. Assignments in one message are
    // separated by a line feed.
    switch (state) {
    case kRunning:
        return service::notifyServiceManager("READY=1\n" + status);
    case kStopPending:
        return service::notifyServiceManager("STOPPING=1\n" + status);
    default:
        return service::notifyServiceManager(status);
    }
}

void ServiceBase::Stop()
{
    GetServerLog().TraceText(1, "Stop()");
    // The state is stored before the event is set. The other way round, a waiter could use up the
    // auto-reset event, still see the old state and wait again with no further signal to come.
    m_runState = kRunStateStopRequested;
    m_stopEvent.set();
}

void ServiceBase::EnterRunning()
{
    unsigned starting = kRunStateStarting;
    // Exchanges 2 for 1 and nothing else. If Stop has already stored 3, the exchange fails and the
    // request survives, where a plain store would overwrite it. A state still at "built" is left
    // unchanged too.
    m_runState.compare_exchange_strong(starting, kRunStateRunning);
}

void ServiceBase::WaitForStop()
{
    // The state decides, not the event: a stop requested earlier returns at once, and a wake
    // without one leads back to waiting.
    while (m_runState != kRunStateStopRequested)
        m_stopEvent.wait(SyncEvent::kInfinite);
}

void ServiceBase::RunAsConsole()
{
    GetServerLog().TraceText(1, "Starting as Console Application");
    // Created before Run so that a signal during start-up already becomes a stop request, and kept
    // in scope until Run has returned.
    const service::StopSignalWatcher watcher([this](int signalNumber) {
        GetServerLog().Trace(1, "ServiceControlHandler(%d)", signalNumber);
        Stop();
    });
    if (Watching(watcher))
        Run();
}

bool ServiceBase::StartDispatcher()
{
    ServerLog& log = GetServerLog();
    log.TraceText(1, "Start()");
    log.Trace(1, "  Service name = %s", m_serviceName.c_str());
    log.TraceText(1, "");
    // Whether systemd started the process stands in for connecting to a dispatcher. Started by
    // hand without "-debug", the program prints error 1063 and the mode fails.
    const bool started = service::startedByServiceManager();
    if (started)
        ServiceMain();
    else
        printFailureBlock("Error starting Service Control Dispatcher", kErrorFailedServiceControllerConnect,
            systemText(kErrorFailedServiceControllerConnect));
    // ServiceMain returns when the run is over, so in a service run these lines are traced after
    // the server has stopped.
    log.TraceText(1, "Start()");
    log.TraceText(1, "  Started");
    log.TraceText(1, "");
    // A run that started but could not serve still returns true here; RunFailed tells of that.
    return started;
}

void ServiceBase::ServiceMain()
{
    ServerLog& log = GetServerLog();
    log.PrintLines(
        { m_versionText, m_noticeText, "", text::FormatText("Build date : %s at %s", __DATE__, __TIME__), "", "---" });
    const service::StopSignalWatcher watcher([this](int signalNumber) {
        ServerLog& log = GetServerLog();
        log.TraceText(1, "ServiceControlHandler()");
        log.Trace(1, "  Control code = %d", signalNumber);
        log.TraceText(1, "  Stop");
        log.TraceText(1, "");
        Stop();
    });
    if (Watching(watcher))
        Run();
}

bool ServiceBase::Watching(const service::StopSignalWatcher& watcher)
{
    // A server that no stop signal could end cleanly is not started.
    if (watcher.isActive())
        return true;
    GetServerLog().Print("%s", watcher.status().message().c_str());
    SetRunFailed();
    return false;
}

bool ServiceBase::Install() const
{
    ServerLog& log = GetServerLog();
    log.OpenConsoleOnly();
    // The values are matched to the unit's fields by position, so their order matters. For the
    // working folder, "/opt/suite/server/prog" gives "/opt/suite".
    const service::ServiceUnit unit {
        m_serviceName,
        m_displayName,
        m_executable,
        {},
        m_accountName,
        m_automaticStart,
        // The base folder of the server's folder, not the server's folder itself.
        std::filesystem::path(m_executable).parent_path().parent_path(),
        // The run says READY=1 once its listener is up, in a console run too.
        true,
    };
    log.TraceText(1, "Installing Service");
    log.Trace(1, "  Service name = %s", m_serviceName.c_str());
    log.Trace(1, "  Display name = %s", m_displayName.c_str());
    log.Trace(1, "  Start mode   = %s", m_automaticStart ? "Auto" : "Demand");
    log.Trace(1, "  Executable   = %s", m_executable.c_str());
    log.Trace(1, "  Username     = %s", m_accountName.c_str());
    log.TraceText(1, "");
    // systemd would refuse to start the unit of an account this machine does not know.
    if (!m_accountName.empty() && ::getpwnam(m_accountName.c_str()) == nullptr) {
        // Checked before the installer is called, so nothing has been installed when this fails;
        // an empty account name skips the check.
        printFailureBlock("Error Creating Service", winerror::ERROR_INVALID_SERVICE_ACCOUNT,
            systemText(winerror::ERROR_INVALID_SERVICE_ACCOUNT));
        return false;
    }
    // A service that is there stays as it is, with what its administrator
    // changed in its unit: it is removed first to be made again.
    const service::InstallResult result = service::ServiceInstaller(m_unitControl).install(unit, Existing::Keep);
    if (service::unitFolderDenied(result.status)) {
        printAccessDenied();
        return false;
    }
    // Tested before the general failure, which would show the bare errno instead of the Windows
    // code for an existing service.
    if (result.status.code() == EEXIST) {
        printFailureBlock(
            "Error Creating Service", winerror::ERROR_SERVICE_EXISTS, systemText(winerror::ERROR_SERVICE_EXISTS));
        return false;
    }
    if (!result.status) {
        printFailureBlock("Error Creating Service", codeOf(result.status), result.status.message());
        return false;
    }
    std::vector<std::string> lines = {
        "Status name ....: " + m_serviceName,
        "Display name ...: " + m_displayName,
        "Executable .....: " + m_executable,
        std::string("Start mode .....: ") + (m_automaticStart ? "Automatic" : "Manual"),
        "Unit file ......: " + result.unitFile.string(),
    };
    for (const std::string& note : result.notes)
        lines.push_back("Note ...........: " + note);
    log.PrintBlock("Service Created", lines);
    return true;
}

bool ServiceBase::Remove() const
{
    ServerLog& log = GetServerLog();
    log.OpenConsoleOnly();
    log.TraceText(1, "Stopping Service");
    const service::RemoveResult result = service::ServiceInstaller(m_unitControl).remove(m_serviceName);
    if (service::unitFolderDenied(result.status) && !result.removed) {
        printAccessDenied();
        return false;
    }
    // Failure takes both a failed status and a unit that was not removed; if the unit is gone, a
    // later problem is left to the notes and the removal counts as done.
    if (!result.status && !result.removed) {
        printFailureBlock("Error Opening The Service Control Manager", codeOf(result.status), result.status.message());
        return false;
    }
    log.TraceText(1, result.stopped ? "  Stopped." : "  Failed to stop.");
    log.TraceText(1, result.removed ? "  Removed." : "  Failed to remove.");
    for (const std::string& note : result.notes)
        log.Trace(1, "  %s", note.c_str());
    log.TraceText(1, "");
    return true;
}

} // namespace tw::authserver

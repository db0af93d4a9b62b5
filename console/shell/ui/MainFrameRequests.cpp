// The main frame's answers to the other requests other windows send it: a
// manager, a task run, a report, a chart, a telnet session, a display's
// description, the log view's entries and the system information tool.

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"
#include "console/core/LogEntry.h"
#include "console/core/LogFunctions.h"
#include "console/customdisplay/CusDspList.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/guiservices/TemporaryPages.h"
#include "console/html/CHtmlWriter.h"
#include "console/html/HtmlPageContext.h"
#include "console/html/ui/CHtmlHelpDlg.h"
#include "console/mappings/Mapping.h"
#include "console/messages/MessageRegistry.h"
#include "console/shell/DefinitionLocator.h"
#include "console/tools/TelnetDefList.h"
#include "console/ui/BusyState.h"

#include <QCoreApplication>

namespace tw::shell {

namespace main_frame_requests {

// A row's position in kManagers is its manager number, so the order must stay: kKindManagers of
// the selection panes refers to rows by number. Number 6, for example, is the seventh row, command
// 32936. The name serves the log alone, for a command that has no handler.
struct ManagerRow {
    int command;
    const char* name;
};

// By manager number; each runs as its command does.
constexpr ManagerRow kManagers[] = {
    { 32862, "The user accounts manager" },
    { 32795, "The ODBC database status" },
    { 32771, "The agent definitions dialog" },
    { 32890, "The custom displays manager" },
    { 32864, "The filters manager" },
    { 32937, "The saved displays manager" },
    { 32936, "The sessions manager" },
    { 32954, "The tasks manager" },
    { 33500, "The schedules manager" },
    { 32938, "The alarms manager" },
    { 33518, "The reports manager" },
    { 33592, "The include files manager" },
};

} // namespace main_frame_requests

// The two registrations with a type argument are for messages that carry an object; their handlers
// take it as a unique_ptr and so own it from then on. The others get two plain numbers and answer
// with one. CreateGraphics and PaintCaption share a handler that just answers 0.
void CMainFrame::connectRequestMessages()
{
    m_messages.On(RegisteredMessage::Manager, &CMainFrame::OnManager);
    m_messages.On(RegisteredMessage::RunScript, &CMainFrame::OnRunScript);
    m_messages.On<CTaskRunRequest>(RegisteredMessage::RunScriptParams, &CMainFrame::OnRunScriptParams);
    m_messages.On(RegisteredMessage::CreateReport, &CMainFrame::OnCreateReport);
    m_messages.On(RegisteredMessage::CreateChart, &CMainFrame::OnCreateChart);
    m_messages.On(RegisteredMessage::CreateGraphics, &CMainFrame::OnNoAction);
    m_messages.On(RegisteredMessage::PaintCaption, &CMainFrame::OnNoAction);
    m_messages.On(RegisteredMessage::SystemInfo, &CMainFrame::OnSystemInfo);
    m_messages.On<CLogEntry>(RegisteredMessage::LogEntry, &CMainFrame::OnLogEntry);
    m_messages.On(RegisteredMessage::CreateTelnet, &CMainFrame::OnCreateTelnet);
    m_messages.On(RegisteredMessage::CreateDOS, &CMainFrame::OnCreateDOS);
    m_messages.On(RegisteredMessage::CreateVNC, &CMainFrame::OnCreateVNC);
    m_messages.On(RegisteredMessage::HelpCustom, &CMainFrame::OnHelpCustom);
}

qint64 CMainFrame::OnManager(qint64, qint64 number)
{
    // The number comes from the sender, so it is checked before it indexes the table. With twelve
    // rows 0 to 11 pass, while -1 and 12 are answered with 0 and nothing is logged.
    if (number < 0 || number >= qint64(std::size(main_frame_requests::kManagers)))
        return 0;
    const main_frame_requests::ManagerRow& manager = main_frame_requests::kManagers[number];
    // NoHandler is the one outcome logged; with any other the router's result is dropped and the
    // sender still gets 0.
    if (m_router.Execute(manager.command) == CommandRouter::Outcome::NoHandler)
        LogNotPartOfBuild(QString::fromLatin1(manager.name));
    return 0;
}

qint64 CMainFrame::OnRunScript(qint64, qint64 lParam)
{
    // lParam is a packed locator of the definition to run. When refuseFavourite answers true the
    // request ends there, and the log line below is left out.
    if (!refuseFavourite(DefinitionLocator::FromParam(lParam)))
        LogNotPartOfBuild(QStringLiteral("Tasks"), PartNumber::Plural);
    return 0;
}

void CMainFrame::OnRunScriptParams(std::unique_ptr<CTaskRunRequest>)
{
    // The request goes with this call.
    LogNotPartOfBuild(QStringLiteral("Tasks"), PartNumber::Plural);
}

qint64 CMainFrame::OnCreateReport(qint64, qint64 lParam)
{
    if (!refuseFavourite(DefinitionLocator::FromParam(lParam)))
        LogNotPartOfBuild(QStringLiteral("Reports"), PartNumber::Plural);
    return 0;
}

qint64 CMainFrame::OnCreateChart(qint64, qint64)
{
    LogNotPartOfBuild(QStringLiteral("New chart windows"), PartNumber::Plural);
    return 0;
}

qint64 CMainFrame::OnNoAction(qint64, qint64)
{
    return 0;
}

qint64 CMainFrame::OnSystemInfo(qint64, qint64)
{
    // The system-information tool is a program of Windows, which this
    // system has not: there is nothing to run.
    return 0;
}

// The entry is moved into a heap-allocated event, which postEvent takes over and deletes after
// delivery. The view therefore handles it later, from the event loop, and not before this method
// returns. Both parameters travel on unchanged.
void CMainFrame::OnLogEntry(std::unique_ptr<CLogEntry> entry, qint64 wParam, qint64 lParam)
{
    // Without a log view the entry goes with this call.
    if (ui::CLogfileFrame* log = LogWindow())
        QCoreApplication::postEvent(&log->View(),
            new RegisteredMessageEvent(
                MessageRegistry::type(RegisteredMessage::LogEntry), wParam, lParam, std::move(entry)));
}

qint64 CMainFrame::OnCreateTelnet(qint64, qint64 lParam)
{
    const ui::CBusyCursor busy;
    const auto* client
        = entryAt<tools::CTelnetDefList>(DefinitionLocator::FromParam(lParam), definitions::kTelnetClients);
    // A null here means the locator led to no telnet client, and nothing starts. Otherwise the
    // definition is written to a parameter file, and the client program is started with that file
    // as its argument.
    if (client != nullptr)
        StartTelnetClient(*client);
    return 0;
}

qint64 CMainFrame::OnCreateDOS(qint64, qint64)
{
    LogNotPartOfBuild(QStringLiteral("Starting a DOS command from the selection bar"));
    return 0;
}

qint64 CMainFrame::OnCreateVNC(qint64, qint64)
{
    LogNotPartOfBuild(QStringLiteral("Starting a remote desktop from the selection bar"));
    return 0;
}

// WriteParameterFile fills in the text that is then passed on as the file's path. When it fails
// the program is not started, since it would have no parameters to read.
void CMainFrame::StartTelnetClient(const tools::CTelnetDef& definition)
{
    QString parameters;
    if (definition.WriteParameterFile(parameters))
        StartTelnetProgram(parameters);
}

bool CMainFrame::StartTelnetProgram(const QString& parameterFile)
{
    // The two parts are joined as they are, so the separator between folder and program name must
    // already be in one of them.
    const QString program = m_services.programFolders().GetProgramFolder() + QLatin1StringView(kTelnetClient);
    // The command goes over twice: as a list with one element for each argument, and as one text
    // with the program in quotes. The two-argument form of arg replaces both places in a single
    // pass, so a "%2" inside the program's path is not taken for a placeholder.
    return StartOutsideProgram(QStringLiteral("Starting Telnet Client"),
        { program, QStringLiteral("-f"), parameterFile }, m_services.programFolders().GetProgramTempFolder(),
        QStringLiteral("\"%1\" -f %2").arg(program, parameterFile));
}

qint64 CMainFrame::OnHelpCustom(qint64 source, qint64 index)
{
    const ui::CBusyCursor busy;
    // Both numbers are cut to their low 16 bits; 65537 would become 1.
    const DefinitionLocator locator { quint16(source), quint16(index) };
    const auto* found = entryAt<customdisplay::CCusDspList>(locator, definitions::kCustomDisplayDefinitions);
    if (found == nullptr)
        return 0;
    // Loading and checking work on a copy, so the entry in the definition list stays as it was.
    // LoadFull comes before CheckDisplay, which gets the loaded definition together with the
    // number of the source it belongs to.
    customdisplay::CCusDspDef display(*found);
    display.LoadFull();
    m_services.customDisplays().CheckDisplay(display, locator.SourceNumber());
    const html::HtmlPageContext context = pageContext();
    html::CHtmlWriter writer(context);
    display.WriteHtml(writer);
    const QString page
        = writer.Render(context.styleSheetsFolder + QLatin1StringView(html::CHtmlWriter::kHelpStyleSheet), QString());
    // An empty result means there is no page to show; whatever the help viewer holds then stays in
    // place.
    if (!page.isEmpty())
        ShowHelpViewer(display.GetTitle(), page);
    return 0;
}

// Put together again on each call, so a page gets the user name and settings that the services
// give at that moment.
html::HtmlPageContext CMainFrame::pageContext() const
{
    return html::MakePageContext(m_services.resellerConfig(), m_services.sessionAccount().GetUserName(),
        m_services.programFolders(), m_services.clock());
}

// Null when no viewer is held, or when the window held is not a CHtmlHelpDlg.
html::CHtmlHelpDlg* CMainFrame::HelpViewer() const
{
    return qobject_cast<html::CHtmlHelpDlg*>(m_helpViewer.data());
}

// Shows a page file in the frame's one help viewer, replacing the window of the page before.
// Without HTML support the file goes to the system's own opener instead; the title is then unused
// and an existing viewer is left alone.
void CMainFrame::ShowHelpViewer(const QString& title, const QString& file)
{
    if (!m_htmlEnabled) {
        ui::ShellOpenFile(this, file);
        return;
    }
    if (m_helpViewer != nullptr) {
        m_helpViewer->hide();
        // The old viewer is deleted at once and not through the event loop, so a pointer got
        // earlier from HelpViewer() must not be used after this call.
        delete m_helpViewer.data();
    }
    auto* viewer = new html::CHtmlHelpDlg(this, title, file, pageContext(), &m_services.settingsStore());
    m_helpViewer = viewer;
    // The window is shown without waiting for the user. These three calls bring it up at normal
    // size, above its siblings and with a request for the focus.
    viewer->showNormal();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace tw::shell

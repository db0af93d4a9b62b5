// The main frame's registered messages that need no display window: the
// requests for parts not built, the alarm status, the telnet client, a
// display's description and the log view's entries.

#include "console/alarms/tests/ListedAlarms.h"
#include "console/alarms/ui/CAlarmFrame.h"
#include "console/core/LogEntry.h"
#include "console/core/tests/LogCapture.h"
#include "console/customdisplay/CusDspList.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/guiservices/CLogfileFrame.h"
#include "console/html/ui/CHtmlHelpDlg.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/ApplicationState.h"
#include "console/shell/DefinitionLocator.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/tests/MessageCounter.h"
#include "console/shell/tests/ProgramFolderStandIn.h"
#include "console/shell/ui/CMarqueeBar.h"
#include "console/shell/ui/CMarqueeDlg.h"
#include "console/shell/ui/CMarqueeStatusBar.h"
#include "console/shell/ui/MainFrameLinkDialogs.h"
#include "console/tools/TelnetDefList.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include "testing/RecordingProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::shell {
namespace main_frame_handlers_test {

// Keeps what it is handed to publish.
class KeptPublisher final : public WebPublisher {
public:
    void Stop() override { }
    void Restart() override { }
    bool IsPublishing() const override { return false; }
    void Synchronize() override { }
    QString GetIndexPage() const override { return {}; }
    // Replaces the kept lines instead of adding to them, so `history` is the whole list of the
    // latest hand-over, while `handed` also counts a list that is handed again unchanged.
    void SetAlarmHistory(const QStringList& lines) override
    {
        history = lines;
        ++handed;
    }
    QStringList history;
    int handed = 0;
};

class MainFrameHandlersTest : public test::MainFrameFixture {
protected:
    static qint64 Favourite(int index)
    {
        return DefinitionLocator { DefinitionLocator::kFavourites, quint16(index) }.Param();
    }
};

// Runs a table of messages through one frame. A row passes when the answer is 0 and the log gains
// exactly the expected "Not available" line, or none; a failing row does not stop the ones after
// it.
TEST_F(MainFrameHandlersTest, HandlersOfThePartsNotBuiltSaySoAndAnswerZero)
{
    // The managers' privileges: user access, agents, custom displays, include files.
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { 0, 3, 8, 15 });
    m_services.applicationState().SetCentralStorage(true);
    // One telnet definition is in the list, so Own(0) finds it and gets as far as the missing
    // parameter file, while Own(1) lies past the end and is answered without a word.
    tools::CTelnetDef telnet;
    telnet.SetTitle(QStringLiteral("Router"));
    m_services.telnetClients().Add(telnet);
    const auto frame = MakeFrame();
    struct Row {
        RegisteredMessage message;
        qint64 wParam;
        qint64 lParam;
        const char* line; // null: nothing is said
    };
    // One message can stand for several requests, told apart by its parameters. CreateDisplay with
    // wParam 1 asks for a saved display; with wParam 0 its lParam picks a display window, the
    // custom displays manager or the agents dialog. Manager goes by lParam, where 0 and 11 have a
    // line and 12 has none.
    const Row rows[] = {
        { RegisteredMessage::CreateGraphics, 0, 0, nullptr },
        { RegisteredMessage::PaintCaption, 0, 0, nullptr },
        { RegisteredMessage::SystemInfo, 0, 0, nullptr },
        { RegisteredMessage::DspFrameChange, 0, 0, nullptr },
        { RegisteredMessage::CreateChart, 0, 0, "New chart windows are not part of this build." },
        { RegisteredMessage::CreateReport, 0, Own(0), "Reports are not part of this build." },
        { RegisteredMessage::RunScript, 0, Own(2), "Tasks are not part of this build." },
        { RegisteredMessage::ApplyConfig, 0, Own(0), "Saved sessions are not part of this build." },
        { RegisteredMessage::CreateDisplay, 0, 1, "Display windows are not part of this build." },
        { RegisteredMessage::CreateDisplay, 1, Own(0), "Saved displays are not part of this build." },
        { RegisteredMessage::CreateDisplay, 0, CMainFrame::kCustomDisplaysManager,
            "The custom displays manager is not part of this build." },
        { RegisteredMessage::CreateDisplay, 0, CMainFrame::kAgentsDialog,
            "The agent definitions dialog is not part of this build." },
        { RegisteredMessage::Manager, 0, 0, "The user accounts manager is not part of this build." },
        { RegisteredMessage::Manager, 0, 11, "The include files manager is not part of this build." },
        { RegisteredMessage::Manager, 0, 12, nullptr },
        { RegisteredMessage::CreateTelnet, 0, Own(0), "The telnet parameter file is not part of this build." },
        { RegisteredMessage::CreateTelnet, 0, Own(1), nullptr },
        // The favourites are not there for any of them.
        { RegisteredMessage::CreateCustom, 0, Favourite(0), "The favourites cache is not part of this build." },
        { RegisteredMessage::CreateReport, 0, Favourite(0), "The favourites cache is not part of this build." },
        { RegisteredMessage::RunScript, 0, Favourite(0), "The favourites cache is not part of this build." },
        { RegisteredMessage::ApplyConfig, 0, Favourite(0), "The favourites cache is not part of this build." },
        { RegisteredMessage::CreateTelnet, 0, Favourite(0), "The favourites cache is not part of this build." },
        { RegisteredMessage::CreateDisplay, 1, Favourite(0), "The favourites cache is not part of this build." },
        // A mapping that is not there.
        { RegisteredMessage::CreateCustom, 0, DefinitionLocator { 3, 0 }.Param(), nullptr },
    };
    for (const Row& row : rows) {
        tw::test::LogCapture log(m_services.diagnosticLog());
        // Counts the lines the capture shows before the message is sent. Dropping that many
        // afterwards leaves what this row added: with two lines before and three after, mid(2)
        // keeps the third.
        const QStringList before = NotAvailable(log);
        EXPECT_EQ(Send(*frame, row.message, row.wParam, row.lParam), 0) << int(row.message);
        QStringList said = NotAvailable(log).mid(before.size());
        EXPECT_EQ(said, row.line != nullptr ? QStringList { QString::fromLatin1(row.line) } : QStringList())
            << int(row.message) << " " << row.wParam << " " << row.lParam;
    }
    // A task run's request is taken, and goes with the call.
    tw::test::LogCapture log(m_services.diagnosticLog());
    // The message carries the request as an owned object. The unique_ptr is moved into Send, so
    // `request` is empty afterwards and must not be used again.
    auto request = std::make_unique<CTaskRunRequest>();
    request->agents = QStringList { QStringLiteral("Local") };
    Send(*frame, RegisteredMessage::RunScriptParams, 0, 0, std::move(request));
    EXPECT_TRUE(NotAvailable(log).contains(QStringLiteral("Tasks are not part of this build.")));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    m_services.applicationState().SetCentralStorage(false);
}

TEST_F(MainFrameHandlersTest, ApplyAlarmAndApplyFilterWithoutADisplayGiveTheirTexts)
{
    const auto frame = MakeFrame();
    Send(*frame, RegisteredMessage::ApplyAlarm, 0, Own(0));
    Send(*frame, RegisteredMessage::ApplyFilter, 1, Own(0));
    EXPECT_EQ(m_boxes.boxes(),
        (QStringList { QStringLiteral("error:Apply Alarm|Cannot apply alarm -\n \nNo current display window."),
            QStringLiteral("error:Apply Filter|Cannot apply filter -\n \nNo current display window.") }));
}

// Follows the alarm count from the list to the publisher: NewData turns the count into status
// lines, the first of them joins the frame's history, and the publisher is handed that history
// whole.
TEST_F(MainFrameHandlersTest, NewDataTellsTheAlarmBarAndKeepsTheLastThousandLinesForPublishing)
{
    alarms::test::ListedAlarms alarms;
    KeptPublisher publisher;
    // The fixture passes these pointers on to the frame, so they are set before MakeFrame. Both
    // objects are declared ahead of the frame and are therefore destroyed after it.
    m_alarms = &alarms;
    m_publisher = &publisher;
    const auto frame = MakeFrame();
    struct Row {
        qsizetype outstanding;
        QStringList lines;
    };
    // The wording follows the count: 0 gives a single line, 1 takes the singular "There is 1", 2
    // the plural. The double-click hint comes with a count above zero.
    const Row rows[] = {
        { 0, { QStringLiteral("There are no outstanding alarms") } },
        { 1, { QStringLiteral("There is 1 outstanding alarm"), QStringLiteral("Double-click for more information") } },
        { 2,
            { QStringLiteral("There are 2 outstanding alarms"), QStringLiteral("Double-click for more information") } },
    };
    for (const Row& row : rows) {
        alarms.count = row.outstanding;
        EXPECT_EQ(CMainFrame::AlarmStatusLines(row.outstanding), row.lines);
        EXPECT_EQ(Send(*frame, RegisteredMessage::NewData, 0, 0), 0);
        EXPECT_EQ(publisher.history.last(), row.lines.first());
    }
    EXPECT_EQ(publisher.handed, 3);
    // Repeated alarms change nothing.
    Send(*frame, RegisteredMessage::NewData, 0, CMainFrame::kAlarmsRepeated);
    EXPECT_EQ(publisher.handed, 3);
    // "RegisteredMessage::WebPublish" hands the history again.
    Send(*frame, RegisteredMessage::WebPublish, 0, 0);
    EXPECT_EQ(publisher.handed, 4);
    // Four hand-overs but three lines: publishing again sends the existing history and adds
    // nothing to it.
    EXPECT_EQ(publisher.history.size(), 3);

    // These 1005 messages come on top of the three lines above, 1008 in all, which is more than
    // the history holds. The size must stop at the limit and the newest line must survive: the
    // last i is 1004, and 1004 % 3 is 2, so that line speaks of 2 alarms.
    for (int i = 0; i < 1005; ++i) {
        alarms.count = i % 3;
        Send(*frame, RegisteredMessage::NewData, 0, 0);
    }
    EXPECT_EQ(frame->AlarmStatusHistory().size(), CMainFrame::kAlarmHistoryLines);
    EXPECT_EQ(publisher.history, frame->AlarmStatusHistory());
    EXPECT_EQ(publisher.history.last(), CMainFrame::AlarmStatusLines(1004 % 3).first());
}

TEST_F(MainFrameHandlersTest, TheTelnetClientStartsFromTheProgramFolderInThePrivateTemporaryFolder)
{
    const auto frame = MakeFrame();
    const QString folder = m_services.programFolders().GetProgramFolder();
    const QString parameters = m_services.programFolders().GetTempTextFile();
    {
        const test::ProgramFolderStandIn client(folder, CMainFrame::kTelnetClient);
        EXPECT_TRUE(frame->StartTelnetProgram(parameters));
        EXPECT_EQ(client.Recorded(), (QStringList { QStringLiteral("-f"), parameters }));
        EXPECT_TRUE(m_boxes.boxes().isEmpty());
    }
    tw::test::LogCapture log(m_services.diagnosticLog());
    EXPECT_FALSE(frame->StartTelnetProgram(parameters));
    const QString program = folder + QLatin1StringView(CMainFrame::kTelnetClient);
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes().first().startsWith(
        QStringLiteral("error:Starting Telnet Client|Error starting \"") + program + QStringLiteral("\" -\n \n")));
    const std::vector<const CLogEntry*> entries = log.WithTitle(QStringLiteral("Starting Telnet Client"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front()->GetLines().value(0), QStringLiteral("\"%1\" -f %2").arg(program, parameters));
}

TEST_F(MainFrameHandlersTest, HelpCustomShowsTheDisplaysDescription)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    customdisplay::CCusDspDef display = display::test::MakeDefinition({ { "NA", "Name" } });
    display.SetTitle(QStringLiteral("Disk Space"));
    display.SetDescription({ QStringLiteral("Free space of every drive.") });
    display.SetFullyLoaded(true);
    // The lParam of HelpCustom is an index into this list: 0 is this display, and the 5 sent at
    // the end lies past it.
    m_services.customDisplays().Add(display);
    const auto frame = MakeFrame();

    // Without the web browser the page goes to the desktop's opener.
    testsupport::TempFolder bin;
    testsupport::EnvironmentOverride environment;
    const testsupport::RecordingProgram opener(bin, environment);
    EXPECT_EQ(Send(*frame, RegisteredMessage::HelpCustom, 0, 0), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.recorded(); }, 10000));
    ASSERT_EQ(opener.arguments().size(), 1u);
    // The page is a book: its frame set and the pages beside it.
    const QFileInfo page(QString::fromStdString(opener.arguments().front()));
    ASSERT_TRUE(page.exists());
    QString html;
    // The opener is given one path, while the description may stand in another page beside it, so
    // the text of every .htm file in that folder is joined before the search.
    for (const QFileInfo& file : page.dir().entryInfoList({ QStringLiteral("*.htm") }, QDir::Files)) {
        QFile book(file.filePath());
        if (book.open(QIODevice::ReadOnly))
            html += QString::fromUtf8(book.readAll());
    }
    EXPECT_TRUE(html.contains(QStringLiteral("Free space of every drive.")));
    EXPECT_EQ(frame->HelpViewer(), nullptr);

    // With it, in the help viewer, titled by the display; a second replaces it.
    frame->OnRegStart(1, 0);
    // OnRegStart(1, 0) runs the first start-up step and leaves the message for the next one in the
    // queue. Taking it out keeps the rest of the start-up from running when the test handles
    // events later.
    QCoreApplication::removePostedEvents(frame.get(), MessageRegistry::type(RegisteredMessage::Start));
    ASSERT_TRUE(frame->IsHtmlEnabled());
    Send(*frame, RegisteredMessage::HelpCustom, 0, 0);
    // A QPointer turns null when its object is deleted, so the check further down can tell that
    // the old viewer is gone without touching freed memory.
    QPointer<html::CHtmlHelpDlg> viewer = frame->HelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Disk Space"));
    EXPECT_TRUE(viewer->isVisible());
    Send(*frame, RegisteredMessage::HelpCustom, 0, 0);
    EXPECT_EQ(viewer, nullptr) << "the previous viewer is deleted";
    EXPECT_NE(frame->HelpViewer(), nullptr);
    // An index past the list shows nothing.
    Send(*frame, RegisteredMessage::HelpCustom, 0, 5);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(MainFrameHandlersTest, TheConsoleLinksOpenDocumentsAndHelpPagesThroughTheFrame)
{
    const auto frame = MakeFrame();
    MainFrameLinkDialogs links(*frame, m_services.linkDialogs());
    // The answer is queued before the call, because the question is asked and answered inside
    // OpenDocumentationFile.
    m_boxes.Answer({ BoxAnswer::No });
    links.OpenDocumentationFile(QStringLiteral("/nowhere/Release Notes.rtf"));
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes().first().startsWith(QStringLiteral("question:File Not Found|The file: \"/nowhere/")));

    testsupport::TempFolder bin;
    testsupport::EnvironmentOverride environment;
    const testsupport::RecordingProgram opener(bin, environment);
    const QString page = QString::fromStdString(bin.file("help.htm"));
    bin.write("help.htm", "<html></html>");
    links.ShowHelpPage(QStringLiteral("Help"), page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.recorded(); }, 10000));
    EXPECT_EQ(opener.arguments(), std::vector<std::string> { page.toStdString() });
}

TEST_F(MainFrameHandlersTest, AnAppearanceChangeReachesTheBannersWindows)
{
    const auto frame = MakeFrame();
    EXPECT_EQ(Send(*frame, RegisteredMessage::Appearance, 0, 0), 0) << "without a banner";
    frame->ToggleStatusWindow();
    ASSERT_NE(frame->StatusWindow(), nullptr);
    // The counter is made a child of the banner window, which deletes it later, so the raw pointer
    // needs no delete. A message sent to the frame must reach it once, neither lost nor passed on
    // twice.
    auto* counter = new test::MessageCounter(RegisteredMessage::Appearance, frame->StatusWindow());
    Send(*frame, RegisteredMessage::Appearance, 0, 0);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(MainFrameHandlersTest, TheAlarmBarsDoubleClickTogglesTheAlarmReport)
{
    const auto frame = MakeFrame();
    frame->show();
    EXPECT_EQ(Send(*frame, RegisteredMessage::ShowAlarmList), 0);
    ASSERT_NE(frame->AlarmReport(), nullptr);
    // The active MDI child is a wrapper around the report's own window, so the frame's window list
    // is searched for the inner widget. The entry found there must be of the Alarms kind.
    EXPECT_EQ(frame->Windows().Find(frame->MdiClient()->activeSubWindow()->widget())->kind, WindowKind::Alarms);
}

// Sends one entry before the log view exists and one after. The first must not turn up later,
// which shows that the frame holds nothing back for a view opened afterwards.
TEST_F(MainFrameHandlersTest, ALogEntryGoesOnToTheLogView)
{
    const auto frame = MakeFrame();
    // Without a log view it goes with the message.
    Send(*frame, RegisteredMessage::LogEntry, 0, 0,
        std::make_unique<CLogEntry>(
            kLogGeneral, kStatusInformation, QStringLiteral("early"), QStringList(), QList<std::uint32_t>()));
    ui::CLogfileFrame* log = frame->OpenLogWindow();
    ASSERT_NE(log, nullptr);
    Send(*frame, RegisteredMessage::LogEntry, 0, 0,
        std::make_unique<CLogEntry>(kLogGeneral, kStatusInformation, QStringLiteral("relayed"),
            QStringList { QStringLiteral("line") }, QList<std::uint32_t>()));
    // The entry arrives in two stages: the posted events bring it to the view, then
    // ShowPendingEntries puts the waiting entries into the tree. Reading the tree earlier could
    // find it still empty.
    QCoreApplication::sendPostedEvents(&log->View());
    log->View().ShowPendingEntries();
    const QString tree = log->View().TreeText().join(u'|');
    EXPECT_TRUE(tree.contains(QStringLiteral("relayed"))) << tree.toStdString();
    EXPECT_FALSE(tree.contains(QStringLiteral("early"))) << tree.toStdString();
}

} // namespace main_frame_handlers_test
} // namespace tw::shell

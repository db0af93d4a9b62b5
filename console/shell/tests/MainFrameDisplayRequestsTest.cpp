// The main frame's requests that open display windows or work on the
// active one: a custom display through the real display template, and the
// saved displays, sessions, started displays, alarms and filters through a
// template that notes what it is asked.

#include "agent/tests/AgentProcess.h"
#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/FilterDefinitionList.h"
#include "console/customdisplay/CusDspList.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/mappings/Mapping.h"
#include "console/mappings/MappingKinds.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/ChildPlacement.h"
#include "console/shell/DefinitionLocator.h"
#include "console/shell/StartDisplayLayout.h"
#include "console/shell/displays/DspTemplateWindows.h"
#include "console/shell/tests/AgentDisplaysFixture.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/tests/RecordingDisplays.h"
#include "console/shell/ui/CStressTestSessionDlg.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw::shell {
namespace main_frame_display_requests_test {

using customdisplay::CCusDspDef;

// The sessions the test gives, each at its index of the user's own.
class GivenSessions final : public SavedSessions {
public:
    QStringList GetTitles() const override
    {
        QStringList titles;
        for (const SessionDefinition& session : sessions)
            titles << session.title;
        return titles;
    }
    // No mapped sources are offered, which fits GetSession below: it answers for source 0 alone.
    QList<QStringList> GetMappedTitles() const override { return {}; }
    // Returns a copy, so a caller can keep it after the vector changes. With three sessions, index
    // 2 gives the last one, while index 3, a negative index or a source other than 0 gives
    // nullopt.
    std::optional<SessionDefinition> GetSession(int source, int index) const override
    {
        if (source != 0 || index < 0 || index >= int(sessions.size()))
            return std::nullopt;
        return sessions[std::size_t(index)];
    }
    std::vector<SessionDefinition> sessions;
};

// Tests here use one of two frames: MakeDisplayFrame from the base, with real display windows fed
// by an agent, or MakeRecordedFrame, whose template writes down each request so a test can compare
// lists. m_displays is set in the second case alone.
class MainFrameDisplayRequestsTest : public test::AgentDisplaysFixture {
protected:
    // Builds a two-column definition in memory, marked as fully loaded. The title matters most to
    // the tests, since windows are later looked up and compared by it.
    static CCusDspDef Display(const QString& title)
    {
        CCusDspDef made = display::test::MakeDefinition({ { "NA", "Name" }, { "SZ", "Size", 1 } });
        made.SetTitle(title);
        made.SetPreScript({ QStringLiteral("# {{NO_AGENT_SCRIPTS") });
        made.SetFullyLoaded(true);
        return made;
    }
    // Wraps Display(title) as a saved display under the same title. The CustomDisplay option is
    // set along with the definition, as the class keeps an option flag beside the value.
    static display::CSavedDisplay Saved(const QString& title)
    {
        display::CSavedDisplay saved;
        saved.SetTitle(title);
        saved.SetCustomDisplay(Display(title));
        saved.SetOption(display::CSavedDisplay::CustomDisplay, true);
        return saved;
    }

    // The frame, shown, with the recording template; its sub-windows apart.
    std::unique_ptr<CMainFrame> MakeRecordedFrame()
    {
        // The frame gets a fixed size and is shown before anything opens, because later checks
        // compare window geometry with the MDI viewport. Sub-window view is needed for the same
        // reason: in tabbed view the windows would not keep rectangles of their own.
        auto frame = MakeFrame();
        frame->resize(1000, 800);
        frame->show();
        frame->MdiClient()->setViewMode(QMdiArea::SubWindowView);
        auto displays = std::make_unique<test::RecordingDisplays>(*frame);
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
        // frame owns the template from then on.
        m_displays = displays.get();
        frame->SetDisplayTemplate(std::move(displays));
        return frame;
    }
    // QMdiArea puts each widget inside a QMdiSubWindow, so geometry, activation and minimised
    // state belong to the parent and not to the display widget. The cast gives null if the parent
    // is of another type.
    static QMdiSubWindow* SubWindow(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }
    // Titles come in the order the frame's window list holds them, and the tests compare whole
    // lists, so both a stray window and a changed order make them fail.
    static QStringList OpenTitles(CMainFrame& frame)
    {
        QStringList titles;
        for (const OpenWindow& open : frame.Windows().Windows(WindowKind::Display))
            titles << open.definition;
        return titles;
    }

    // Not owned. It points into the frame made by MakeRecordedFrame and must not be used once that
    // frame is destroyed; it stays null in a test that never calls that method.
    test::RecordingDisplays* m_displays = nullptr;
};

TEST_F(MainFrameDisplayRequestsTest, CreateCustomOpensTheOwnOrTheLibrarysDisplayShowingTheAgentsRowsAndActivatesItAgain)
{
    StartAgentDisplays({}, QString());
    const auto frame = MakeDisplayFrame();

    Send(*frame, RegisteredMessage::CreateCustom, 0, Own(0));
    // Source 0 is the user's own list, so mapped libraries are counted from 1: library 0 becomes
    // source 1. The second field is the index inside that library.
    const DefinitionLocator mapped { quint16(m_library + 1), 0 };
    Send(*frame, RegisteredMessage::CreateCustom, 0, mapped.Param());
    QCoreApplication::processEvents();
    const auto [disks, services] = ExpectBothDisplays(*frame);
    ASSERT_NE(disks, nullptr);
    ASSERT_NE(services, nullptr);
    // The display opened last is the active one. This fixes the starting point for the next step,
    // where asking for Disks has to change the active window.
    EXPECT_EQ(
        frame->Windows().Find(frame->MdiClient()->activeSubWindow()->widget())->definition, QStringLiteral("Services"));

    // Asked again, the open window comes forward.
    Send(*frame, RegisteredMessage::CreateCustom, 0, Own(0));
    // Still two windows, so the second request for Disks reused the open one instead of adding a
    // third.
    EXPECT_EQ(frame->Windows().Windows(WindowKind::Display).size(), 2);
    EXPECT_EQ(
        frame->Windows().Find(frame->MdiClient()->activeSubWindow()->widget())->definition, QStringLiteral("Disks"));

    // The user's alarm and filter go on the active display and off again.
    alarms::CAlarmDefinition alarm;
    // Alarm and filter are each the first in their list, hence Own(0) in both requests below.
    // Disks is active at this point, so it is the display that should receive them.
    alarm.SetTitle(QStringLiteral("Full disk"));
    m_services.alarmDefinitions().Add(alarm);
    alarms::CFilterDefinition filter;
    filter.SetTitle(QStringLiteral("Big files"));
    m_services.filterDefinitions().Add(filter);
    Send(*frame, RegisteredMessage::ApplyAlarm, 0, Own(0));
    Send(*frame, RegisteredMessage::ApplyFilter, 0, Own(0));
    ASSERT_NE(disks->GetAlarm(), nullptr);
    EXPECT_EQ(disks->GetAlarm()->GetTitle(), QStringLiteral("Full disk"));
    ASSERT_NE(disks->GetFilter(), nullptr);
    EXPECT_EQ(disks->GetFilter()->GetTitle(), QStringLiteral("Big files"));
    // Services is open too but not active, and must be left alone.
    EXPECT_EQ(services->GetAlarm(), nullptr);
    // A first parameter of 1 takes the alarm or filter off again; the locator is then not needed
    // and 0 is passed.
    Send(*frame, RegisteredMessage::ApplyAlarm, 1, 0);
    Send(*frame, RegisteredMessage::ApplyFilter, 1, 0);
    EXPECT_EQ(disks->GetAlarm(), nullptr);
    EXPECT_EQ(disks->GetFilter(), nullptr);
    // An index past the list opens nothing.
    Send(*frame, RegisteredMessage::CreateCustom, 0, Own(4));
    EXPECT_EQ(frame->Windows().Windows(WindowKind::Display).size(), 2);

    // A built-in display opens in a window of its own, on the agent.
    Send(*frame, RegisteredMessage::CreateDisplay, CMainFrame::kCreateBuiltIn, DisplayTemplate::kMachines);
    ASSERT_EQ(frame->Windows().Windows(WindowKind::Display).size(), 3);
    // The new window is expected to be active, so it is reached through the active sub-window. The
    // cast also proves that a real display frame was made.
    auto* machines = dynamic_cast<display::CDspFrame*>(frame->MdiClient()->activeSubWindow()->widget());
    ASSERT_NE(machines, nullptr);
    EXPECT_EQ(machines->GetGridView().GetDisplayType(), display::CDspGridView::kMachines);
    // The row comes from a running agent and so arrives some time after the window opens. The test
    // polls for it, with a limit, instead of checking once.
    EXPECT_TRUE(
        connections::testing::WaitUntil([&] { return machines->GetGridView().Model().rowCount() == 1; }, 30000));
    frame->Windows().CloseAll();
}

TEST_F(MainFrameDisplayRequestsTest, CreateCustomOpensNothingForAUserWhoMayNotStartCustomDisplays)
{
    // A console link posts the same request as the selection pane, which
    // refuses the display to her: she may define custom displays, not start them.
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { 8 });
    // The definition exists at index 0, so the refusal below comes from the missing privilege and
    // not from an index that leads nowhere.
    m_services.customDisplays().Add(Display(QStringLiteral("Disks")));
    const auto frame = MakeRecordedFrame();

    Send(*frame, RegisteredMessage::CreateCustom, 0, Own(0));
    QCoreApplication::processEvents();
    // Two separate checks: the template was never asked for a custom display, and no display
    // window is listed.
    EXPECT_TRUE(m_displays->custom.isEmpty());
    EXPECT_TRUE(OpenTitles(*frame).isEmpty());
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Not Allowed|You are not allowed to perform this operation - access is "
                                     "denied by your profile.") });
}

TEST_F(MainFrameDisplayRequestsTest, CreateCustomOpensNothingThatTheDisplaysAccessLinesDenyTheUser)
{
    // The selection pane lists only the displays the user may run; a console
    // link names one by its title, whatever its access lines say.
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { static_cast<int>(Privilege::StartCustomDisplays) });
    // Ann holds the start privilege here, so the access lines alone decide. The denied display
    // sits at index 0 and the granted one at index 1, and the same request is sent for each.
    CCusDspDef denied = Display(QStringLiteral("Payroll"));
    denied.SetAccess({ QStringLiteral("User=[bob] Access=[Execute]") });
    m_services.customDisplays().Add(denied);
    CCusDspDef granted = Display(QStringLiteral("Disks"));
    granted.SetAccess({ QStringLiteral("User=[ann] Access=[Execute]") });
    m_services.customDisplays().Add(granted);
    const auto frame = MakeRecordedFrame();

    Send(*frame, RegisteredMessage::CreateCustom, 0, Own(0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(OpenTitles(*frame).isEmpty());
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Not Allowed|You are not allowed to perform this operation - access is "
                                     "denied by your profile.") });

    Send(*frame, RegisteredMessage::CreateCustom, 0, Own(1));
    QCoreApplication::processEvents();
    // The same user and the same kind of request succeed for index 1, which shows that the refusal
    // above was tied to that one display.
    EXPECT_EQ(OpenTitles(*frame), QStringList { QStringLiteral("Disks") });
    frame->Windows().CloseAll();
}

TEST_F(MainFrameDisplayRequestsTest, CreateDisplayOpensBuiltInTypesAndSavedDisplaysItCarries)
{
    const auto frame = MakeRecordedFrame();
    for (const int type : { DisplayTemplate::kEvents, DisplayTemplate::kMachines, DisplayTemplate::kAgentConnections,
             DisplayTemplate::kPing })
        Send(*frame, RegisteredMessage::CreateDisplay, CMainFrame::kCreateBuiltIn, type);
    // The types are noted in the order they were sent, so a swapped or dropped request shows up
    // here.
    EXPECT_EQ(m_displays->builtIn, (QList<int> { 0, 1, 4, 5 }));
    Send(*frame, RegisteredMessage::CreateDisplay, CMainFrame::kCreateFromRecord, 0,
        std::make_unique<SavedDisplayRecord>(Saved(QStringLiteral("Disks"))));
    // Mode 2 without its record opens nothing.
    Send(*frame, RegisteredMessage::CreateDisplay, CMainFrame::kCreateFromRecord, 0);
    // Two record requests were sent but one display was noted: the request without a record left
    // no trace.
    ASSERT_EQ(m_displays->saved.size(), 1u);
    EXPECT_EQ(m_displays->saved.front().GetTitle(), QStringLiteral("Disks"));
    // The template notes the four built-in requests without listing a window for them, so Disks
    // stands alone.
    EXPECT_EQ(OpenTitles(*frame), QStringList { QStringLiteral("Disks") });
}

TEST_F(MainFrameDisplayRequestsTest, ApplyConfigClosesTheDisplaysUnlessShiftIsHeldOpensItsOwnAndArrangesThem)
{
    // Declared before the frame and so destroyed after it, because the frame holds a reference to
    // these sessions, not a copy.
    GivenSessions sessions;
    SessionDefinition fullSize;
    fullSize.title = QStringLiteral("Morning");
    fullSize.arrangement = SessionDefinition::kFullSize;
    fullSize.displays = { Saved(QStringLiteral("Disks")), Saved(QStringLiteral("Services")) };
    // Each session starts as a copy of the one before and changes what differs. All three
    // therefore carry the title Morning, and the later steps are told apart by their displays and
    // window state.
    SessionDefinition maximised = fullSize;
    maximised.arrangement = SessionDefinition::kMaximise;
    maximised.displays = { Saved(QStringLiteral("Printers")) };
    SessionDefinition fullScreen = maximised;
    fullScreen.flags = SessionDefinition::kFullScreen;
    fullScreen.arrangement = SessionDefinition::kNoArrangement;
    fullScreen.displays = {};
    sessions.sessions = { fullSize, maximised, fullScreen };
    // Has to be set before the frame is made: Neighbours reads this field while MakeFrame builds
    // the frame's context.
    m_savedSessions = &sessions;
    const auto frame = MakeRecordedFrame();
    // Opened directly on the template, outside any session, so that the first ApplyConfig has a
    // window to close.
    m_displays->OpenSavedDisplay(Saved(QStringLiteral("Before")), {});

    EXPECT_EQ(Send(*frame, RegisteredMessage::ApplyConfig, 0, Own(0)), 0);
    EXPECT_EQ(OpenTitles(*frame), (QStringList { QStringLiteral("Disks"), QStringLiteral("Services") }));
    EXPECT_EQ(frame->CurrentSession().title, QStringLiteral("Morning"));
    QMdiSubWindow* active = frame->MdiClient()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    // The expected rectangle is worked out from the current viewport and the style's frame width,
    // so no pixel values are tied to one style.
    const int edge = frame->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, frame->MdiClient());
    EXPECT_EQ(active->geometry(), FullSizeRect(frame->MdiClient()->viewport()->size(), edge));

    // With Shift held the open displays stay.
    QTest::keyPress(frame.get(), Qt::Key_Shift, Qt::ShiftModifier);
    // Checks that the simulated key press is visible as keyboard state. If it were not, the next
    // request would close the windows and the failure would seem to lie in the session code.
    ASSERT_TRUE(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    Send(*frame, RegisteredMessage::ApplyConfig, 0, Own(1));
    // Released before the third session is applied, as that one is expected to close what is open.
    QTest::keyRelease(frame.get(), Qt::Key_Shift);
    EXPECT_EQ(OpenTitles(*frame),
        (QStringList { QStringLiteral("Disks"), QStringLiteral("Services"), QStringLiteral("Printers") }));
    ASSERT_NE(frame->MdiClient()->activeSubWindow(), nullptr);
    EXPECT_TRUE(frame->MdiClient()->activeSubWindow()->isMaximized());

    // Flag word 3: full screen.
    frame->showNormal();
    Send(*frame, RegisteredMessage::ApplyConfig, 0, Own(2));
    EXPECT_TRUE(frame->IsFullScreen());
    // This session has no displays of its own and Shift is up, so Disks, Services and Printers are
    // closed and nothing replaces them.
    EXPECT_TRUE(OpenTitles(*frame).isEmpty());
    frame->Windows().CloseAll();
}

TEST_F(MainFrameDisplayRequestsTest, StressTestSessionOpensItsDialogOverTheFrameWhichAppliesTheChosenSession)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    GivenSessions sessions;
    SessionDefinition morning;
    morning.title = QStringLiteral("Morning");
    morning.displays = { Saved(QStringLiteral("Disks")) };
    SessionDefinition audit;
    audit.title = QStringLiteral("Audit");
    // This line denies ann the session, which should keep it out of the dialog's list.
    audit.access = { QStringLiteral("User=[ann] Access=[None]") };
    SessionDefinition evening;
    evening.title = QStringLiteral("Evening");
    // Stored order is Morning 0, Audit 1, Evening 2. The dialog drops Audit and sorts by title, so
    // Morning moves to row 1 while its stored index stays 0.
    sessions.sessions = { morning, audit, evening };
    m_savedSessions = &sessions;
    const auto frame = MakeRecordedFrame();

    // Shows that the callback really found the dialog. A failed ASSERT inside the lambda leaves
    // the lambda alone, not the test.
    bool looked = false;
    // Queued before the command runs, because Execute does not return while the modal dialog is
    // up. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, frame.get(), [&] {
        auto* dialog = qobject_cast<CStressTestSessionDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        looked = true;
        EXPECT_EQ(dialog->parentWidget(), frame.get());
        auto* list = dialog->findChild<QComboBox*>(QString::number(CStressTestSessionDlg::IDC_SESSIONS));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2) << "the session ann may not run is not offered";
        EXPECT_EQ(list->itemText(0), QStringLiteral("Evening"));
        EXPECT_EQ(list->itemText(1), QStringLiteral("Morning"));
        // The item carries the stored index 0 and not its row 1; using the row would pick Audit.
        EXPECT_EQ(list->itemData(1).toInt(), 0);
        list->setCurrentIndex(1);
        dialog->findChild<QPushButton*>(QString::number(CStressTestSessionDlg::IDOK))->click();
        // Delivers what is posted to the frame while the dialog is still there, so the chosen
        // session is applied before the dialog is dismissed.
        QCoreApplication::sendPostedEvents(frame.get());
        // Ends the modal loop so that Execute below can return.
        dialog->reject();
    });
    EXPECT_EQ(frame->Router().Execute(CMainFrame::ID_STRESS_TEST_SESSION), CommandRouter::Outcome::Ran);
    EXPECT_TRUE(looked);
    EXPECT_EQ(frame->CurrentSession().title, QStringLiteral("Morning"));
    EXPECT_EQ(OpenTitles(*frame), QStringList { QStringLiteral("Disks") });
    frame->Windows().CloseAll();
}

TEST_F(MainFrameDisplayRequestsTest, AStartedDisplayTakesTheRightPaneAndTheSourcesIntervalAndGroupJoinsTheLeft)
{
    const auto frame = MakeRecordedFrame();
    // Three windows with different parts: the source and the group member share the group "disks",
    // and the third belongs to "other". Their intervals differ, 45 against 30, so the test can
    // tell whose was copied.
    QWidget* other = m_displays->OpenSavedDisplay(Saved(QStringLiteral("Group member")), {});
    QWidget* unrelated = m_displays->OpenSavedDisplay(Saved(QStringLiteral("Unrelated")), {});
    QWidget* source = m_displays->OpenSavedDisplay(Saved(QStringLiteral("Source")), {});
    m_displays->SetFacts(source, { true, QStringLiteral("disks"), true, 45, 1700000000 });
    m_displays->SetFacts(other, { true, QStringLiteral("disks"), true, 30, 0 });
    m_displays->SetFacts(unrelated, { true, QStringLiteral("other"), true, 30, 0 });
    // Opening the three windows above was recorded as well. Clearing both lists makes entry 0
    // belong to the display started below.
    m_displays->saved.clear();
    m_displays->startParameters.clear();
    // StartDisplay is given no source window; it works from the active one, so the source has to
    // be active first.
    frame->MdiClient()->setActiveSubWindow(SubWindow(source));

    StartDisplayRequest request;
    request.title = QStringLiteral("Space");
    request.agents = { QStringLiteral("Local") };
    request.parameters = { QStringLiteral("DRC:") };
    request.twoPane = 1;
    request.copyInterval = 1;
    frame->StartDisplay(Display(QStringLiteral("Space")), StartDisplayHost::kOwnLocation, request);

    ASSERT_EQ(m_displays->saved.size(), 1u);
    const display::CSavedDisplay& saved = m_displays->saved.front();
    EXPECT_EQ(saved.GetCustomDisplay().GetTitle(), QStringLiteral("Space"));
    EXPECT_EQ(saved.GetDisplayType(), 2);
    EXPECT_EQ(saved.GetAgentsText(), QStringList { QStringLiteral("Local") });
    EXPECT_TRUE(saved.IsOptionSet(display::CSavedDisplay::Agents));
    // 45 is the source's interval. A value of 30 would mean that it came from one of the other
    // windows.
    EXPECT_EQ(saved.GetRefreshInterval(), 45);
    EXPECT_EQ(saved.GetRefreshStart(), 1700000000);
    EXPECT_TRUE(saved.IsOptionSet(display::CSavedDisplay::RefreshStart));
    EXPECT_EQ(saved.GetWindowState(), 0);
    EXPECT_TRUE(saved.IsOptionSet(display::CSavedDisplay::WindowState));
    EXPECT_EQ(m_displays->startParameters.value(0), request.parameters);

    const int edge = frame->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, frame->MdiClient());
    // The expected panes come from the same layout function, fed with the current viewport size
    // and frame width.
    const TwoPanes panes = TwoPaneLayout(frame->MdiClient()->viewport()->size(), QSize(edge, edge), {});
    // value(0) gives a default entry when the list is empty, so a missing window is left for the
    // assertion below to report.
    QWidget* started = frame->Windows().FindByDefinition(WindowKind::Display, QStringLiteral("Space")).value(0).window;
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(SubWindow(source)->geometry(), panes.left);
    EXPECT_EQ(SubWindow(other)->geometry(), panes.left) << "same window group";
    // The source's group takes the left pane, and this window, being of another group, shares the
    // right pane with the new display.
    EXPECT_EQ(SubWindow(unrelated)->geometry(), panes.right);
    EXPECT_EQ(SubWindow(started)->geometry(), panes.right);
    EXPECT_EQ(frame->MdiClient()->activeSubWindow(), SubWindow(started));

    // Tiled: the other windows go down, the source and the new one share the area.
    request.twoPane = 0;
    // The request is reused, so its title is still Space. The new window is nevertheless found
    // below under Tiled, the title of the definition passed in.
    request.tiled = 1;
    request.copyInterval = 0;
    // The display started before had become active, so the source is activated again; otherwise
    // Space would act as the source.
    frame->MdiClient()->setActiveSubWindow(SubWindow(source));
    frame->StartDisplay(Display(QStringLiteral("Tiled")), StartDisplayHost::kOwnLocation, request);
    // The list was not cleared in between, so the new entry is the second and is read with back().
    ASSERT_EQ(m_displays->saved.size(), 2u);
    // The source still has its interval of 45, but with copyInterval at 0 the option must stay
    // unset.
    EXPECT_FALSE(m_displays->saved.back().IsOptionSet(display::CSavedDisplay::RefreshInterval));
    EXPECT_TRUE(SubWindow(other)->isMinimized());
    EXPECT_TRUE(SubWindow(unrelated)->isMinimized());
    EXPECT_FALSE(SubWindow(source)->isMinimized());
    QWidget* tiled = frame->Windows().FindByDefinition(WindowKind::Display, QStringLiteral("Tiled")).value(0).window;
    ASSERT_NE(tiled, nullptr);
    const QRect sourceRect = SubWindow(source)->geometry();
    const QRect tiledRect = SubWindow(tiled)->geometry();
    EXPECT_EQ(sourceRect.width(), tiledRect.width()) << "stacked one above the other";
    // QRect::bottom() is top + height - 1. A window at top 0 with height 300 has bottom 299, so a
    // neighbour starting at 300 passes, and an overlap of two or more pixels fails.
    EXPECT_LE(sourceRect.bottom(), tiledRect.top());
    frame->Windows().CloseAll();
}

TEST_F(MainFrameDisplayRequestsTest, AnAlarmOrFilterIsCheckedAgainstTheActiveDisplayBeforeItIsSet)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    alarms::CAlarmDefinition anywhere;
    anywhere.SetTitle(QStringLiteral("Full disk"));
    m_services.alarmDefinitions().Add(anywhere);
    alarms::CAlarmDefinition elsewhere;
    elsewhere.SetTitle(QStringLiteral("Stopped service"));
    // Limits this alarm to the Services display. The first alarm names no displays and so fits the
    // one that is open, Disks.
    elsewhere.SetDisplays({ QStringLiteral("Services") });
    m_services.alarmDefinitions().Add(elsewhere);
    alarms::CFilterDefinition filter;
    filter.SetTitle(QStringLiteral("Big files"));
    m_services.filterDefinitions().Add(filter);
    const auto frame = MakeRecordedFrame();
    m_displays->OpenSavedDisplay(Saved(QStringLiteral("Disks")), {});

    Send(*frame, RegisteredMessage::ApplyAlarm, 0, Own(0));
    // Refused, because the active display is Disks. It leaves one message box and no entry in the
    // template's alarm list.
    Send(*frame, RegisteredMessage::ApplyAlarm, 0, Own(1));
    Send(*frame, RegisteredMessage::ApplyAlarm, 1, 0);
    Send(*frame, RegisteredMessage::ApplyFilter, 0, Own(0));
    Send(*frame, RegisteredMessage::ApplyFilter, 1, 0);
    // Three alarm requests give two entries: the one set and the one taken off, written as "-".
    // The refused alarm never reached the template.
    EXPECT_EQ(m_displays->alarms, (QStringList { QStringLiteral("Disks: Full disk"), QStringLiteral("Disks: -") }));
    EXPECT_EQ(m_displays->filters, (QStringList { QStringLiteral("Disks: Big files"), QStringLiteral("Disks: -") }));
    ASSERT_EQ(m_boxes.boxes().size(), 1) << "the alarm for another display says why";
    frame->Windows().CloseAll();
}

TEST_F(MainFrameDisplayRequestsTest, ASettingsChangeReachesEveryDisplayTheActiveOneWithOne)
{
    const auto frame = MakeRecordedFrame();
    // The static_cast relies on the recording template making PlainDisplay windows; their changes
    // list holds the values each was sent.
    auto* first = static_cast<test::PlainDisplay*>(m_displays->OpenSavedDisplay(Saved(QStringLiteral("A")), {}));
    auto* second = static_cast<test::PlainDisplay*>(m_displays->OpenSavedDisplay(Saved(QStringLiteral("B")), {}));
    // B was opened last, so A is made active here to show that the value follows activation and
    // not the order of opening.
    frame->MdiClient()->setActiveSubWindow(SubWindow(first));
    Send(*frame, RegisteredMessage::ChangeCfg, 0, 0);
    // Runs posted events before the lists are read, so a change handed on through the event queue
    // has arrived.
    QCoreApplication::sendPostedEvents();
    // Comparing whole lists also shows that each display was told exactly once.
    EXPECT_EQ(first->changes, QList<qint64> { 1 });
    EXPECT_EQ(second->changes, QList<qint64> { 0 });
    frame->Windows().CloseAll();
}

} // namespace main_frame_display_requests_test
} // namespace tw::shell

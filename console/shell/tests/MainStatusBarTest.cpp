/*
 * Exercises the main status bar from outside: each test builds a bar in a shown frame, feeds it
 * messages, and reads back icon numbers, timers, tooltips and calls made on its host. Input
 * arrives either as posted events, which go through the bar's event dispatch, or as direct calls
 * to its handlers. Timer ticks are mostly simulated by calling OnTimer, so long periods cost no
 * waiting; a few tests shorten the periods and let the real timers run. Build must come first in
 * each test, since the bar does not exist before it.
 */
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/ui/CMainStatusBar.h"
#include "console/shell/ui/MainStatusBarHost.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace main_status_bar_test {

using namespace tw::shell;
using Bar = CMainStatusBar;

// Records the bar's requests instead of opening windows. ownSettings starts false, so a test must
// switch it on before the bar may ask for a settings page.
class RecordingHost final : public MainStatusBarHost {
public:
    void ShowLogErrors() override { ++logErrors; }
    bool ManagesOwnSettings() const override { return ownSettings; }
    void ShowSettings(int page) override { pages.append(page); }

    int logErrors = 0;
    bool ownSettings = false;
    QList<int> pages;
};

class MainStatusBarTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE needs that. Periods are handed to the constructor, so a
    // test that wants short ones must set them before calling this.
    void Build(const Bar::Periods& periods = Bar::Periods())
    {
        frame.resize(640, 40);
        frame.show();
        bar = std::make_unique<Bar>(host, periods);
        ASSERT_TRUE(bar->Create(&frame));
        bar->setGeometry(0, 0, 640, 28);
        // Delivers what showing and resizing have queued, such as layout requests, so that the
        // panes have their places before CentreOf reads them.
        QCoreApplication::sendPostedEvents();
    }
    // The centre is relative to the pane's parent widget, and the tests pass it on as a point in
    // the bar.
    QPoint CentreOf(int pane) const { return bar->PaneWidget(pane)->geometry().center(); }
    // Queues the message and flushes only the bar's queue, so the handler has run by the time this
    // returns. Qt deletes the posted event after delivery. The first message parameter is fixed at
    // 0; only the second varies.
    void Post(RegisteredMessage message, qint64 lParam)
    {
        QCoreApplication::postEvent(bar.get(), new RegisteredMessageEvent(MessageRegistry::type(message), 0, lParam));
        QCoreApplication::sendPostedEvents(bar.get());
    }

    // Destruction runs from the bottom up: the bar goes first, while the frame and the host it was
    // given still exist.
    RecordingHost host;
    QWidget frame;
    std::unique_ptr<Bar> bar;
};

TEST_F(MainStatusBarTest, CreatesNineIdleIndicators)
{
    Build();
    EXPECT_EQ(bar->objectName(), QStringLiteral("59393"));
    EXPECT_EQ(bar->minimumHeight(), Bar::kMinHeight);
    // Entry 0 is a filler for the message pane, which the loop skips by starting at 1.
    const int commands[] = { 0, 59219, 59213, 59218, 59216, 59214, 59222, 59212, 59207, 59208 };
    for (int index = 1; index < Bar::kPaneCount; ++index) {
        EXPECT_EQ(bar->PaneWidget(index)->objectName(), QString::number(commands[index]));
        EXPECT_EQ(bar->PaneWidget(index)->width(), 24);
        // Receive and Send have idle icons of their own; the other indicators report 0 when idle.
        EXPECT_EQ(bar->IconIndex(index), index == Bar::Receive ? 990 : index == Bar::Send ? 991 : 0) << index;
        EXPECT_EQ(bar->PaneAt(CentreOf(index)), index);
    }
    EXPECT_EQ(bar->PaneAt(QPoint(5, 5)), Bar::Message);
    // A point left of the bar belongs to no pane and gives -1, not the message pane.
    EXPECT_EQ(bar->PaneAt(QPoint(-5, 5)), -1);
}

TEST_F(MainStatusBarTest, ActivityIndicatorsStayLitUntilTheirPeriodPasses)
{
    Build();
    const struct {
        RegisteredMessage message;
        int pane;
        int timer;
        int period;
        int on;
        int off;
    } rows[] = {
        { RegisteredMessage::Rx, Bar::Receive, Bar::ReceiveTimer, 500, 989, 990 },
        { RegisteredMessage::Tx, Bar::Send, Bar::SendTimer, 500, 992, 991 },
        { RegisteredMessage::Archive, Bar::Archive, Bar::ArchiveTimer, 1000, 1002, 0 },
        { RegisteredMessage::Logfile, Bar::Logfile, Bar::LogfileTimer, 1000, 1000, 0 },
        { RegisteredMessage::Script, Bar::Script, Bar::ScriptTimer, 1000, 996, 0 },
    };
    for (const auto& row : rows) {
        // Three messages in a row must leave the same icon and period as one. The single tick
        // after the loop then puts the icon out, so bursts do not add up.
        for (int burst = 0; burst < 3; ++burst) {
            Post(row.message, 1);
            EXPECT_EQ(bar->IconIndex(row.pane), row.on) << row.pane;
            EXPECT_TRUE(bar->Timer(row.timer).isActive());
            EXPECT_EQ(bar->Timer(row.timer).interval(), row.period);
        }
        // Stands in for the period running out. The handler must also stop the timer, or it would
        // keep ticking with nothing to put out.
        bar->OnTimer(row.timer);
        EXPECT_EQ(bar->IconIndex(row.pane), row.off) << row.pane;
        EXPECT_FALSE(bar->Timer(row.timer).isActive());
    }
}

TEST_F(MainStatusBarTest, ShortPeriodsPutTheIndicatorsOut)
{
    Bar::Periods periods;
    periods.receive = periods.send = periods.archive = periods.logfile = periods.script = 1;
    Build(periods);
    bar->OnReceive(0, 0);
    bar->OnArchive(0, 0);
    bar->OnScript(0, 1);
    // Still lit despite the 1 ms period, because no timer can fire until events are processed. The
    // QTRY checks below do that while they poll.
    EXPECT_EQ(bar->IconIndex(Bar::Receive), 989);
    QTRY_COMPARE(bar->IconIndex(Bar::Receive), 990);
    QTRY_COMPARE(bar->IconIndex(Bar::Archive), 0);
    QTRY_COMPARE(bar->IconIndex(Bar::Script), 0);
}

TEST_F(MainStatusBarTest, AScriptMessageWithZeroOnlyExtendsAShownScript)
{
    Build();
    // Zero starts the timer but lights nothing, so the tick that follows has no icon to clear.
    bar->OnScript(0, 0);
    EXPECT_EQ(bar->IconIndex(Bar::Script), 0);
    EXPECT_TRUE(bar->Timer(Bar::ScriptTimer).isActive());
    bar->OnTimer(Bar::ScriptTimer);
    EXPECT_EQ(bar->IconIndex(Bar::Script), 0);

    bar->OnScript(0, 1);
    bar->OnScript(0, 0);
    EXPECT_EQ(bar->IconIndex(Bar::Script), 996) << "extended";
}

TEST_F(MainStatusBarTest, APendingErrorBlinksForAMinuteThenStaysLit)
{
    Build();
    Post(RegisteredMessage::Error, 1);
    EXPECT_TRUE(bar->IsErrorPending());
    EXPECT_EQ(bar->IconIndex(Bar::Error), 1003);
    EXPECT_EQ(bar->Timer(Bar::BlinkTimer).interval(), 500);
    EXPECT_EQ(bar->Timer(Bar::BlinkEndTimer).interval(), 60000);
    EXPECT_TRUE(bar->Timer(Bar::BlinkTimer).isActive());
    EXPECT_TRUE(bar->Timer(Bar::BlinkEndTimer).isActive());

    // The first tick sets the phase but keeps the icon lit, and only the second clears it. With a
    // 500 ms period the icon therefore first goes dark about 1000 ms after the error.
    bar->OnTimer(Bar::BlinkTimer);
    EXPECT_TRUE(bar->BlinkPhase());
    EXPECT_EQ(bar->IconIndex(Bar::Error), 1003);
    bar->OnTimer(Bar::BlinkTimer);
    EXPECT_EQ(bar->IconIndex(Bar::Error), 0) << "the off phase";
    EXPECT_TRUE(bar->Timer(Bar::BlinkTimer).isActive()) << "blinking repeats";

    bar->OnError(0, 1);
    EXPECT_EQ(bar->IconIndex(Bar::Error), 0) << "the same value changes no icon";
    EXPECT_TRUE(bar->Timer(Bar::BlinkEndTimer).isActive()) << "but restarts the minute";

    // The end of the minute stops both timers and resets the phase. The icon was in its off phase
    // here, so it has to be lit again explicitly.
    bar->OnTimer(Bar::BlinkEndTimer);
    EXPECT_FALSE(bar->Timer(Bar::BlinkTimer).isActive());
    EXPECT_FALSE(bar->Timer(Bar::BlinkEndTimer).isActive());
    EXPECT_FALSE(bar->BlinkPhase());
    EXPECT_EQ(bar->IconIndex(Bar::Error), 1003) << "lit steadily";

    bar->OnError(0, 1);
    // Zero withdraws the error: icon and both timers go, even directly after a repeated 1.
    bar->OnError(0, 0);
    EXPECT_EQ(bar->IconIndex(Bar::Error), 0);
    EXPECT_FALSE(bar->Timer(Bar::BlinkTimer).isActive());
    EXPECT_FALSE(bar->Timer(Bar::BlinkEndTimer).isActive());
}

TEST_F(MainStatusBarTest, ErrorsComingFasterThanTheBlinkKeepItBlinking)
{
    Bar::Periods periods;
    periods.blink = 100;
    Build(periods);
    bool offSeen = false;
    // Allows up to 25 rounds of 40 ms, about a second. If each error restarted the 100 ms blink
    // timer, it would never expire between two errors and the dark phase would not be seen. With
    // the timer left alone, two ticks take about 200 ms, or some five rounds.
    for (int i = 0; i < 25 && !offSeen; ++i) {
        Post(RegisteredMessage::Error, 1);
        QTest::qWait(40);
        offSeen = bar->IconIndex(Bar::Error) == 0;
    }
    EXPECT_TRUE(offSeen) << "an error every 40 ms held the 100 ms blink back";
    EXPECT_TRUE(bar->IsErrorPending());
    EXPECT_TRUE(bar->Timer(Bar::BlinkEndTimer).isActive());
}

TEST_F(MainStatusBarTest, ShortBlinkingMinuteEndsLit)
{
    Bar::Periods periods;
    periods.blink = 1;
    periods.blinkEnd = 5;
    Build(periods);
    bar->OnError(0, 1);
    // Blinking every 1 ms and ending after 5 ms can stop in either phase; the icon must be lit in
    // both cases.
    QTRY_VERIFY(!bar->Timer(Bar::BlinkEndTimer).isActive());
    EXPECT_FALSE(bar->Timer(Bar::BlinkTimer).isActive());
    EXPECT_EQ(bar->IconIndex(Bar::Error), 1003);
}

TEST_F(MainStatusBarTest, StateIndicatorsFollowTheirValues)
{
    Build();
    // Each lit row is followed by its zero row, since the bar keeps its state between rows. The
    // value 5 shows that Compress is lit by more than just 1, while Web shows no icon even for 1.
    const struct {
        RegisteredMessage message;
        int pane;
        qint64 value;
        int icon;
    } rows[] = {
        { RegisteredMessage::Compress, Bar::Compress, 5, 998 },
        { RegisteredMessage::Compress, Bar::Compress, 0, 0 },
        { RegisteredMessage::Secure, Bar::Secure, 1, 994 },
        { RegisteredMessage::Secure, Bar::Secure, 0, 0 },
        { RegisteredMessage::Web, Bar::Web, 1, 0 },
    };
    for (const auto& row : rows) {
        Post(row.message, row.value);
        EXPECT_EQ(bar->IconIndex(row.pane), row.icon) << row.pane << " " << row.value;
    }
    EXPECT_TRUE(bar->ToolTipAt(CentreOf(Bar::Web)).isEmpty()) << "the web pane never has a tooltip";
}

TEST_F(MainStatusBarTest, TooltipsOnlyOverLitIndicators)
{
    Build();
    EXPECT_TRUE(bar->ToolTipAt(CentreOf(Bar::Archive)).isEmpty());
    // Receive is idle here, yet its idle icon is 990 rather than 0, and that is enough for a
    // tooltip.
    EXPECT_EQ(bar->ToolTipAt(CentreOf(Bar::Receive)), QStringLiteral("Data is being received"));
    EXPECT_TRUE(bar->ToolTipAt(QPoint(5, 5)).isEmpty()) << "the message pane";

    QHelpEvent overReceive(QEvent::ToolTip, CentreOf(Bar::Receive), bar->mapToGlobal(CentreOf(Bar::Receive)));
    QCoreApplication::sendEvent(bar.get(), &overReceive);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Data is being received"));
    QHelpEvent overArchive(QEvent::ToolTip, CentreOf(Bar::Archive), bar->mapToGlobal(CentreOf(Bar::Archive)));
    QCoreApplication::sendEvent(bar.get(), &overArchive);
    // Qt events start out accepted, so this proves that the request over an unlit pane was turned
    // down.
    EXPECT_FALSE(overArchive.isAccepted());

    bar->OnArchive(0, 0);
    EXPECT_EQ(bar->ToolTipAt(CentreOf(Bar::Archive)), QStringLiteral("Data is being archived"));
    bar->OnSecure(0, 1);
    EXPECT_EQ(bar->ToolTipAt(CentreOf(Bar::Secure)), QStringLiteral("Secure communications selected (F8)"));
}

TEST_F(MainStatusBarTest, DoubleClicksOpenTheLogErrorsAndTheSettings)
{
    Build();
    QTest::mouseDClick(bar.get(), Qt::LeftButton, {}, CentreOf(Bar::Error));
    EXPECT_EQ(host.logErrors, 0) << "no pending error";
    bar->OnError(0, 1);
    QTest::mouseDClick(bar.get(), Qt::LeftButton, {}, CentreOf(Bar::Error));
    EXPECT_EQ(host.logErrors, 1);
    // The pane number travels in the message parameter, so this route needs no mouse position but
    // must obey the same conditions as a real double-click.
    Post(RegisteredMessage::DoubleClick, Bar::Error);
    EXPECT_EQ(host.logErrors, 2);

    QTest::mouseDClick(bar.get(), Qt::LeftButton, {}, CentreOf(Bar::Secure));
    EXPECT_TRUE(host.pages.isEmpty()) << "the account does not manage its settings";
    host.ownSettings = true;
    Post(RegisteredMessage::DoubleClick, Bar::Secure);
    QTest::mouseDClick(bar.get(), Qt::LeftButton, {}, CentreOf(Bar::Secure));
    // One page request from the message and one from the mouse. The earlier click left nothing
    // behind.
    EXPECT_EQ(host.pages, (QList<int> { 3, 3 }));

    QTest::mouseDClick(bar.get(), Qt::LeftButton, {}, CentreOf(Bar::Archive));
    Post(RegisteredMessage::DoubleClick, Bar::Archive);
    EXPECT_EQ(host.logErrors, 2);
    EXPECT_EQ(host.pages.size(), 2);
}

} // namespace main_status_bar_test

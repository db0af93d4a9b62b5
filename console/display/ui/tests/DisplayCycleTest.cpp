// A display's refresh cycle: Start, Pause and Stop with their commands and
// state icons, the countdown on the main frame's second that refreshes at
// the interval and waits while the Perl thread holds 250 items, and a
// refresh that never runs inside itself while a script step pumps events.

#include "console/agentlinks/ScriptOutputReply.h"
#include "console/core/tests/LogCapture.h"
#include "console/display/RefreshSerial.h"
#include "console/display/ui/AbsentScriptSteps.h"
#include "console/display/ui/tests/DisplayRefreshFixture.h"
#include "console/messages/ReceiverRegistry.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace display_cycle_test {

class DisplayCycleTest : public test::DisplayRefreshFixture {
protected:
    void SetUp() override
    {
        DisplayRefreshFixture::SetUp();
        AddAgent(QStringLiteral("web1"), 7251);
    }

    // A display without agent scripts on web1 with the interval given.
    CDspFrame* OpenCounted(int interval, const QStringList& preScript = {})
    {
        customdisplay::CCusDspDef definition
            = Definition(QStringLiteral("Counted"), QStringList { QStringLiteral("# {{NO_AGENT_SCRIPTS") } + preScript);
        definition.SetRefreshInterval(interval);
        return OpenOn(definition, {});
    }

    void Tick()
    {
        m_frame->OnTimer(shell::CMainFrame::kOneSecondTimer);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The enabled and checked states the frame's menus would show.
    std::pair<bool, bool> State(int command)
    {
        QAction* action = m_frame->Router().Bars().Action(command);
        m_frame->Router().UpdateCommands({ action });
        return { action->isEnabled(), action->isChecked() };
    }
};

TEST_F(DisplayCycleTest, StartPauseAndStopChangeTheStateTheIconAndTheCountdown)
{
    CDspFrame* frame = OpenCounted(30);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    EXPECT_EQ(view.GetRefreshState(), kRefreshRunning);
    EXPECT_EQ(frame->GetStateIcon(), 619);
    EXPECT_TRUE(view.IsCountdownRunning());
    EXPECT_EQ(State(32819), std::make_pair(true, true));
    EXPECT_EQ(State(32820), std::make_pair(true, false));
    EXPECT_FALSE(State(32825).first) << "Interval comes with the Refresh dialog";
    EXPECT_TRUE(State(32835).first);
    Tick();
    Tick();
    EXPECT_EQ(view.GetCountdownSeconds(), 2U);

    EXPECT_EQ(m_frame->Router().Execute(32820), shell::CommandRouter::Outcome::Ran);
    EXPECT_EQ(view.GetRefreshState(), kRefreshPaused);
    EXPECT_EQ(frame->GetStateIcon(), 617);
    EXPECT_FALSE(view.IsCountdownRunning());
    Tick();
    EXPECT_EQ(view.GetCountdownSeconds(), 2U) << "a pause keeps the seconds";
    EXPECT_EQ(State(32820), std::make_pair(true, true));

    EXPECT_EQ(m_frame->Router().Execute(32819), shell::CommandRouter::Outcome::Ran);
    EXPECT_TRUE(view.IsCountdownRunning());
    Tick();
    EXPECT_EQ(view.GetCountdownSeconds(), 3U);

    EXPECT_EQ(m_frame->Router().Execute(32818), shell::CommandRouter::Outcome::Ran);
    EXPECT_EQ(view.GetRefreshState(), kRefreshStopped);
    EXPECT_EQ(frame->GetStateIcon(), 618);
    EXPECT_EQ(view.GetCountdownSeconds(), 0U);

    // The status bar's button steps stopped to running to paused.
    const auto step = [&] {
        shell::RegisteredMessageEvent event(shell::MessageRegistry::type(shell::RegisteredMessage::DspStatus), 0, 0);
        QCoreApplication::sendEvent(&view, &event);
    };
    step();
    EXPECT_EQ(view.GetRefreshState(), kRefreshRunning);
    step();
    EXPECT_EQ(view.GetRefreshState(), kRefreshPaused);

    // Without an interval the three commands are disabled.
    CDspFrame* still = OpenOn(
        [] {
            customdisplay::CCusDspDef definition
                = Definition(QStringLiteral("Still"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") });
            definition.SetRefreshInterval(0);
            return definition;
        }(),
        {});
    ASSERT_NE(still, nullptr);
    for (const int command : { 32819, 32820, 32818 })
        EXPECT_FALSE(State(command).first) << command;
}

TEST_F(DisplayCycleTest, TheCountdownRefreshesAtTheIntervalAndWaitsWhile250PerlItemsAreQueued)
{
    CDspFrame* frame = OpenCounted(2);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    const std::uint16_t opened = view.GetRefreshNumber();
    Tick();
    EXPECT_EQ(view.GetRefreshNumber(), opened);
    Tick();
    EXPECT_EQ(view.GetRefreshNumber(), std::uint16_t(opened + 1));
    EXPECT_EQ(view.GetReplyCount(), 1U);

    m_threads.perlQueue = 250;
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(view.GetRefreshNumber(), std::uint16_t(opened + 1)) << "held back";
    EXPECT_EQ(frame->GetStatusBar().GetRefreshProgress(), 2) << "the bar stays full";
    m_threads.perlQueue = 249;
    Tick();
    EXPECT_EQ(view.GetRefreshNumber(), std::uint16_t(opened + 2));
    EXPECT_EQ(view.GetCountdownSeconds(), 0U);
}

// Script steps whose pre-processing pumps events, as a local Perl run or a
// message box does, while the countdown and a reply arrive.
class PumpingSteps final : public AbsentScriptSteps {
public:
    PumpingSteps(CDspGridView& view, shell::ReceiverRegistry& receivers)
        : AbsentScriptSteps(view)
        , m_view(view)
        , m_receivers(receivers)
    {
    }

    void RunPreProcessing() override
    {
        ++runs;
        const quint32 id = m_view.GetReceiverId();
        m_receivers.post(id, shell::MessageRegistry::type(shell::RegisteredMessage::DspRefresh), 0, 0);
        auto reply = std::make_unique<connections::CScriptOutputReply>();
        reply->instance = MakeRequestSerial(m_view.GetRefreshNumber(), m_view.GetInstance());
        m_receivers.post(
            id, shell::MessageRegistry::type(shell::RegisteredMessage::DisplayData), 0, 0, std::move(reply));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        repliesWhilePumping = m_view.GetReplyCount();
    }

    int runs = 0;
    std::uint32_t repliesWhilePumping = 99;

private:
    CDspGridView& m_view;
    shell::ReceiverRegistry& m_receivers;
};

TEST_F(DisplayCycleTest, ARefreshNeverRunsInsideItselfWhileAScriptStepPumpsEvents)
{
    PumpingSteps* steps = nullptr;
    m_template->SetScriptSteps([&](CDspGridView& view) {
        auto made = std::make_unique<PumpingSteps>(view, m_services.receivers());
        steps = made.get();
        return made;
    });
    tw::test::LogCapture log(m_services.diagnosticLog());
    CDspFrame* frame = OpenCounted(30, { QStringLiteral("print \"x\\n\";") });
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(steps, nullptr);
    CDspGridView& view = frame->GetGridView();
    EXPECT_EQ(steps->runs, 1) << "the refresh asked for inside was skipped";
    EXPECT_EQ(steps->repliesWhilePumping, 0U) << "the reply waited";
    // The agent's own empty reply, then the one that waited.
    EXPECT_EQ(view.GetReplyCount(), 2U);
    const std::uint16_t refreshed = view.GetRefreshNumber();
    EXPECT_EQ(log.WithTitle(QStringLiteral("Counted")).size(), 2U) << "the skip and the wait are said";
    view.RefreshNow();
    EXPECT_EQ(steps->runs, 2);
    EXPECT_EQ(view.GetRefreshNumber(), std::uint16_t(refreshed + 1));
}

} // namespace display_cycle_test
} // namespace tw::display

// A display's refresh cycle: Start, Pause and Stop with their commands and
// state icons, the countdown on the main frame's second that refreshes at
// the interval and waits while 250 items wait on the console's Perl thread
// behind one that runs, post-processing results taken (those of replaced
// connections neither shown nor acted on), and a refresh that never runs
// inside itself while a script step pumps events.

#include "console/agentlinks/ScriptOutputReply.h"
#include "console/alarms/CBackgroundProcessingThread.h"
#include "console/alarms/tests/BackgroundTestBed.h"
#include "console/core/tests/LogCapture.h"
#include "console/display/RefreshSerial.h"
#include "console/display/ui/DisplayScriptSteps.h"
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
        const QAction& action = Updated(*m_frame, command);
        return { action.isEnabled(), action.isChecked() };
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

TEST_F(DisplayCycleTest, TheCountdownRefreshesAtTheIntervalAndWaitsWhile250ItemsWaitBehindABlockedPerlItem)
{
    alarms::test::PerlBed perl;
    CDspFrame* frame = OpenCounted(2);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    const std::uint16_t opened = view.GetRefreshNumber();
    Tick();
    EXPECT_EQ(view.GetRefreshNumber(), opened);
    Tick();
    EXPECT_EQ(view.GetRefreshNumber(), std::uint16_t(opened + 1));
    EXPECT_EQ(view.GetReplyCount(), 1U);

    // The console's Perl thread runs an item that waits; 250 wait behind it.
    alarms::CBackgroundProcessingThread& thread = m_services.perlThread();
    ASSERT_TRUE(thread.StartThread().isOk());
    const auto queue = [&](const QStringList& script) {
        thread.QueuePerl(
            0, shell::RegisteredMessage::DisplayData, 0, { QStringLiteral("Busy"), {}, script, {}, 0, {} });
    };
    queue(perl.BlockingScript(QStringLiteral("started"), QStringLiteral("go")));
    ASSERT_TRUE(WaitUntil([&] { return perl.Exists(QStringLiteral("started")); }));
    for (int i = 0; i < kPerlQueueLimit; ++i)
        queue({ QStringLiteral("1;") });
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(view.GetRefreshNumber(), std::uint16_t(opened + 1)) << "held back";
    EXPECT_EQ(frame->GetStatusBar().GetRefreshProgress(), 2) << "the bar stays full";

    // The exit item frees what waits; the refresh comes the next second.
    thread.QueueExit();
    Tick();
    EXPECT_EQ(view.GetRefreshNumber(), std::uint16_t(opened + 2));
    EXPECT_EQ(view.GetCountdownSeconds(), 0U);
    perl.Touch(QStringLiteral("go"));
    EXPECT_TRUE(thread.WaitForEnd(alarms::test::kPatience));
}

// Script steps whose pre-processing pumps events, as a local Perl run or a
// message box does, while the countdown and a reply arrive.
class PumpingSteps final : public DisplayScriptSteps {
public:
    PumpingSteps(CDspGridView& view, ConsoleServices& services)
        : DisplayScriptSteps(view, ServicesOf(services))
        , m_view(view)
        , m_receivers(services.receivers())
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
        auto made = std::make_unique<PumpingSteps>(view, m_services);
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

// A post-processing result as script steps would hand it back: the run's
// lines and the reply it carried.
struct PostResult final : shell::MessageRecord {
    QStringList lines;
    std::unique_ptr<connections::CScriptOutputReply> reply;
};

// Script steps that take such results, collect their "@{{MENU_OPT_" lines
// and record the menu options carried out.
class PostProcessingSteps final : public DspScriptSteps {
public:
    explicit PostProcessingSteps(CDspGridView&) { }

    void RunPreProcessing() override { }
    bool QueuePostProcessing(std::unique_ptr<connections::CScriptOutputReply>&) override { return false; }
    std::optional<DspPostProcessed> TakePostProcessed(std::unique_ptr<shell::MessageRecord> record) override
    {
        auto* result = dynamic_cast<PostResult*>(record.get());
        if (result == nullptr)
            return std::nullopt;
        return DspPostProcessed { result->lines, std::move(result->reply) };
    }
    void CollectMenuOptLines(const QStringList& lines, QStringList& options) override
    {
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("@{{MENU_OPT_")))
                options.append(line);
    }
    void HandleMenuOptionReply(const QStringList& options) override { carried += options; }
    void HandleStatusBarText(QStringList&, bool) override { }
    void HandleAddWindowTitle(QStringList&, bool) override { }
    bool HandleMessageBoxes(const QStringList&) override { return true; }
    void HandleRefreshKeywords(const QStringList&) override { }
    void ParseCustomClass(const QStringList&) override { }

    QStringList carried;
};

TEST_F(DisplayCycleTest, APostProcessingResultOfReplacedConnectionsIsNotShownAndItsMenuOptionsNotCarriedOut)
{
    PostProcessingSteps* steps = nullptr;
    m_template->SetScriptSteps([&](CDspGridView& view) {
        auto made = std::make_unique<PostProcessingSteps>(view);
        steps = made.get();
        return made;
    });
    CDspFrame* frame = OpenCounted(30);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(steps, nullptr);
    CDspGridView& view = frame->GetGridView();
    const auto post = [&](std::uint16_t instance, const QStringList& lines) {
        auto result = std::make_unique<PostResult>();
        result->lines = lines;
        result->reply = std::make_unique<connections::CScriptOutputReply>();
        result->reply->instance = MakeRequestSerial(view.GetRefreshNumber(), instance);
        result->reply->scriptOutput = QStringList { QStringLiteral("NA : agent"), QStringLiteral("@") };
        m_services.receivers().post(view.GetReceiverId(),
            shell::MessageRegistry::type(shell::RegisteredMessage::DisplayData), 0, 1, std::move(result));
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    };
    const QStringList replacing { QStringLiteral("NA : post"), QStringLiteral("@"), QStringLiteral("@{{MENU_OPT_1"),
        QStringLiteral("# {{REPLACE_VALUES=YES") };

    // Of the current connections: the post-processing lines replace the
    // agent's and the menu option is carried out.
    post(view.GetInstance(), replacing);
    EXPECT_EQ(Column(view, 1), QStringList { QStringLiteral("post") });
    EXPECT_EQ(steps->carried, QStringList { QStringLiteral("@{{MENU_OPT_1") });
    // Without the marker the agent's own lines show.
    post(view.GetInstance(), { QStringLiteral("NA : steer") });
    EXPECT_EQ(Column(view, 1), QStringList { QStringLiteral("agent") });

    // Of replaced connections: nothing shows and nothing is carried out.
    post(std::uint16_t(view.GetInstance() - 1), replacing);
    EXPECT_EQ(Column(view, 1), QStringList { QStringLiteral("agent") });
    EXPECT_EQ(steps->carried, QStringList { QStringLiteral("@{{MENU_OPT_1") });
}

} // namespace display_cycle_test
} // namespace tw::display

// A custom display's console-side scripts against real perl and the fake
// agent: the pre-processing script and what its output changes (the info
// block and the script-sent marks, the chart block, the suffix, a silent
// run), a display closed while that run pumps events, the post-processing of
// each reply on the Perl thread (and a display closed while it runs), every
// script compiling, and hostile agent names coming back as they were.

#include "console/agentlinks/AgentConnection.h"
#include "console/display/tests/PerlCheck.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/display/ui/DisplayScriptSteps.h"
#include "console/display/ui/tests/DisplayScriptsFixture.h"
#include "console/frame/WindowRegistry.h"
#include "console/scripts/InputField.h"
#include "console/scripts/PrepareScriptFiles.h"

#include "agent/fake/FakeAgent.h"
#include "agent/tests/AgentProcess.h"
#include "testing/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw::display {
namespace display_scripts_test {

using agent::fake::ReceivedRequest;
namespace opcode = net::agent::opcode;

// Custom displays are opened with Perl pre- and post-processing scripts, and the outcome is read
// from the traces in the log, the scripts that reached the agent, and the rows or files the run
// left behind. Most tests start an agent first, register it under a name at its port, open the
// display and wait for the reply to be shown. The agent reads the reply lines when a results
// request comes in, so a test that needs other lines sets them before the refresh that should show
// them. Later refreshes reuse the same view, agent and log, so the tests pick out the newest trace
// or the newest script sent.
class DisplayScriptsTest : public test::DisplayScriptsFixture {
protected:
    // The script texts the agent was sent, each joined.
    static QStringList SentScripts(const agent::fake::FakeAgent& agent)
    {
        QStringList scripts;
        for (const ReceivedRequest& request : agent.Received()) {
            // Skipping the other requests makes the size of the list the number of times the
            // script itself was sent. A refresh that only asks for results leaves it unchanged,
            // and the tests rely on that to tell a resend from a plain refresh.
            if (request.opcode != opcode::kScript)
                continue;
            QString text;
            // The arrays are joined in the order they were sent, so positions found in the text
            // can be compared across arrays.
            for (const std::vector<std::string>& array : request.stringArrays)
                for (const std::string& line : array)
                    text += QString::fromStdString(line) + u'\n';
            scripts << text;
        }
        return scripts;
    }
};

TEST_F(DisplayScriptsTest, PreProcessingRunsWithItsHeaderAndItsOutputBecomesTheInfoBlock)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    // The value holds an equals sign itself: the name ends at the first one, so "A=B=C" has to
    // become A with the value "B=C".
    agents.GetAgentAt(agents.IndexOf(QStringLiteral("srv1"))).SetVariables({ QStringLiteral("A=B=C") });
    // The two printed lines part ways. The STATUS_BAR_TEXT line is a command the console carries
    // out and removes, while the "# INFO" line is left over for the agent. The backslash before
    // the at sign stops Perl from reading an array dereference inside the double quotes.
    const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Disks"),
        { QStringLiteral("print \"\\@{{STATUS_BAR_TEXT $AgentVariables{srv1}{A} $LOOP_COUNTER\\n\";"),
            QStringLiteral("print \"# INFO $WINDOW_INDEX\\n\";") },
        {});
    CDspFrame* frame = OpenOn(definition, { QStringLiteral("srv1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(Refreshed(view));

    const QStringList traced = Traced(QStringLiteral("Disks (Pre-processing)"));
    EXPECT_TRUE(traced.contains(QStringLiteral("my $LOOP_COUNTER = \"0\";")));
    // The header escapes the equals sign. Inside double quotes Perl turns "\=" back into "=",
    // which is why the status text further down reads "B=C 0".
    EXPECT_TRUE(traced.contains(QStringLiteral("$AgentVariables{\"srv1\"}{\"A\"}  = \"B\\=C\";")));
    EXPECT_TRUE(traced.contains(QStringLiteral("my $WINDOW_INDEX         = \"%1\";").arg(view.GetWindowIndex())));
    QString errors;
    EXPECT_TRUE(test::PerlCompiles(traced, &errors)) << errors.toStdString();
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), QStringLiteral("B=C 0")) << "what perl ran";

    // The line left over is the info block of the script the agent got.
    const QStringList sent = SentScripts(agent);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.front().contains(QStringLiteral("{{PREFIX_INFO_BLOCK")));
    EXPECT_TRUE(sent.front().contains(QStringLiteral("# INFO %1").arg(view.GetWindowIndex())));
    EXPECT_FALSE(sent.front().contains(QStringLiteral("STATUS_BAR_TEXT")));

    // The run printed lines: the next refresh sends the script again, with
    // loop 1.
    view.RefreshNow();
    // The wait is on the second script because the reply count may still be the 1 of the first
    // refresh. Traced returns the last trace of that title, hence the one of loop 1.
    ASSERT_TRUE(WaitUntil([&] { return SentScripts(agent).size() == 2; }));
    EXPECT_TRUE(Traced(QStringLiteral("Disks (Pre-processing)")).contains(QStringLiteral("my $LOOP_COUNTER = \"1\";")));
}

// Three refreshes of one view go through the three cases: loop 0 prints a line, loop 1 prints
// nothing, loop 2 prints into the suffix block. Sends are counted after each, giving 1, 1 and 2.
TEST_F(DisplayScriptsTest, ASilentRunDropsTheInfoBlockButTheAgentsKeepTheirScripts)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // Prints on the first loop, nothing on the second, and into the suffix
    // block on the third.
    const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Once"),
        { QStringLiteral("print \"# first\\n\" if $LOOP_COUNTER == 0;"),
            QStringLiteral("print \"\\@{{ADD_SUFFIX\\n# last\\n\" if $LOOP_COUNTER == 2;") },
        {});
    CDspFrame* frame = OpenOn(definition, { QStringLiteral("srv1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(Refreshed(view));
    // This refers to the view's own script files, so the check after the next refresh sees what
    // that refresh made of them.
    const scripts::CPrepareScriptFiles& files = *view.GetScripts();
    EXPECT_TRUE(files.GetScriptWindows().contains(QStringLiteral("# first")));

    view.RefreshNow();
    // Both conditions are needed: the reply count could still be the 1 left from the first
    // refresh, and the loop counter alone would not show that the second reply has arrived.
    ASSERT_TRUE(WaitUntil([&] { return view.GetLoopCounter() == 1 && view.GetReplyCount() == 1; }));
    EXPECT_FALSE(files.GetScriptWindows().join(u'\n').contains(QStringLiteral("PREFIX_INFO_BLOCK")));
    EXPECT_EQ(SentScripts(agent).size(), 1) << "the agent keeps the earlier block";
    // The connection's mark has to survive the silent run. If it were cleared, the next refresh
    // would send the script again, now without the block the agent is meant to keep.
    EXPECT_TRUE(view.GetSendConnection(0)->IsScriptSent());

    view.RefreshNow();
    ASSERT_TRUE(WaitUntil([&] { return SentScripts(agent).size() == 2; }));
    const QString suffixed = SentScripts(agent).back();
    EXPECT_TRUE(suffixed.contains(QStringLiteral("{{SUFFIX_INFO_BLOCK")));
    EXPECT_FALSE(suffixed.contains(QStringLiteral("PREFIX_INFO_BLOCK")));
    EXPECT_FALSE(suffixed.contains(QStringLiteral("ADD_SUFFIX"))) << "the choice line goes";
    // "NA : disk" belongs to the main script, so comparing the two positions in the joined text
    // shows on which side of it the block was put.
    EXPECT_GT(suffixed.indexOf(QStringLiteral("# last")), suffixed.indexOf(QStringLiteral("NA : disk")))
        << "after the main script";
}

// The block's text is placed between the CHART_START and CHART_END lines that the script prints.
// In the first case perl prints "# kept", the start line, "1 2" and the end line, so one chart
// line is counted and only "# kept" is left for the agent.
TEST_F(DisplayScriptsTest, TheChartBlockWaitsForRowsAndTheLinesBeforeItStay)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // The chart block's lines, and how the log counts them.
    const std::pair<const char*, const char*> cases[] = {
        { "1 2\\n", "holds 1 chart line;" },
        { "1 2\\n3 4\\n", "holds 2 chart lines;" },
    };
    // One agent serves both displays and its list of requests keeps growing. This index marks
    // where the current display's scripts begin: 0 for the first, and 1 for the second if the
    // first sent a single script.
    std::size_t sentBefore = 0;
    int run = 0;
    for (const auto& [block, counted] : cases) {
        const QString title = QStringLiteral("Charted %1").arg(++run);
        const customdisplay::CCusDspDef definition = Scripted(title,
            { QStringLiteral("print \"# kept\\n\\@{{CHART_START\\n%1\\@{{CHART_END\\n\";").arg(QLatin1String(block)) },
            {});
        CDspFrame* frame = OpenOn(definition, { QStringLiteral("srv1") });
        ASSERT_NE(frame, nullptr);
        CDspGridView& view = frame->GetGridView();
        ASSERT_TRUE(Refreshed(view));
        // The message under the display's own title is awaited separately, as the refresh being
        // shown is no promise that it has been logged. Exactly one is expected, with the count in
        // its first line.
        ASSERT_TRUE(WaitUntil([&] { return !m_log->WithTitle(title).empty(); }));
        const std::vector<const CLogEntry*> said = m_log->WithTitle(title);
        ASSERT_EQ(said.size(), 1U);
        EXPECT_TRUE(said.front()->GetLines().first().contains(QLatin1String(counted)))
            << said.front()->GetLines().first().toStdString();
        EXPECT_FALSE(frame->IsChartShown());
        const QStringList scripts = SentScripts(agent);
        ASSERT_GT(scripts.size(), qsizetype(sentBefore));
        const QString sent = scripts.at(qsizetype(sentBefore));
        sentBefore = std::size_t(scripts.size());
        EXPECT_TRUE(sent.contains(QStringLiteral("# kept")));
        // The search is case-sensitive, so it finds the block's markers but not the "Charted" of
        // the display's title.
        EXPECT_FALSE(sent.contains(QStringLiteral("CHART"))) << "the block and everything after it go";
    }
}

TEST_F(DisplayScriptsTest, PostProcessingReadsTheReplyAfterItsEndOnThePerlThread)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // The three lines get the indexes 0 to 2. The last index $#input_array is therefore 2 and
    // $input_array[1] is "NA : two", which gives the row value "srv1 2 NA : two".
    SetReply({ QStringLiteral("NA : one"), QStringLiteral("NA : two"), QStringLiteral("@") });
    // With REPLACE_VALUES the printed lines take the place of the reply's rows. The check for a
    // single row would fail if "one" or "two" were still shown beside it.
    const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Posted"), {},
        { QStringLiteral("LoadInputArray();"), QStringLiteral("print \"{{REPLACE_VALUES=YES\\n\";"),
            QStringLiteral("print \"NA : $server_name $#input_array $input_array[1]\\n\\@\\n\";") });
    CDspFrame* frame = OpenOn(definition, { QStringLiteral("srv1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(Refreshed(view));
    EXPECT_EQ(Column(view, 1), QStringList { QStringLiteral("srv1 2 NA : two") });

    const QStringList traced = Traced(QStringLiteral("Posted (srv1: Post-processing)"));
    EXPECT_TRUE(traced.contains(QStringLiteral("    $#input_array = 2;")));
    // Perl stops reading code at __END__, so whatever the reply holds after it is data and cannot
    // break the script. The lines behind the marker must equal the reply exactly, the closing "@"
    // included.
    const qsizetype end = traced.indexOf(QStringLiteral("__END__"));
    ASSERT_GT(end, 0);
    EXPECT_EQ(traced.mid(end + 1),
        (QStringList { QStringLiteral("NA : one"), QStringLiteral("NA : two"), QStringLiteral("@") }));
    QString errors;
    EXPECT_TRUE(test::PerlCompiles(traced, &errors)) << errors.toStdString();

    // A reply that asks for none goes to the rows as it came.
    SetReply({ QStringLiteral("NA : raw"), QStringLiteral("# @{{POST_PROCESSING=NO"), QStringLiteral("@") });
    view.RefreshNow();
    // Had the script run, the value would start with "srv1". The wait is on the row itself because
    // the reply count may already be 1 from the refresh before.
    ASSERT_TRUE(WaitUntil([&] { return Column(view, 1) == QStringList { QStringLiteral("raw") }; }));
}

// LoadInputArray reads the reply line by line whatever the definition's code
// has made of $_ and $/ around the call, and leaves its $_ as it was.
TEST_F(DisplayScriptsTest, LoadInputArrayLeavesTheCallersLoopValueAndReadsLinesWhateverItsSeparator)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    SetReply({ QStringLiteral("NA : one"), QStringLiteral("NA : two"), QStringLiteral("@") });
    // This prints $_ next to what was loaded, so one line shows both that the caller's value
    // survived and that the reply was split into lines.
    const QString shown
        = QStringLiteral("print \"{{REPLACE_VALUES=YES\\nNA : $_ $#input_array $input_array[1]\\n\\@\\n\";");
    // Each case breaks a careless read loop in its own way. In the first, $_ is an alias of
    // $kept[0], so assigning to it would overwrite the array. In the second it is an alias of a
    // constant, and Perl dies when that is modified. In the third $/ is undefined, so a plain read
    // would take the whole reply as one element and $#input_array would be 0 instead of 2.
    const std::pair<const char*, QStringList> cases[] = {
        { "an element of the caller's array in $_",
            { QStringLiteral("my @kept = ('kept');"), QStringLiteral("for (@kept) { LoadInputArray(); }"),
                QStringLiteral("$_ = $kept[0];"), shown } },
        { "a constant in $_", { QStringLiteral("for ('kept') { LoadInputArray(); ") + shown + u'}' } },
        { "no line separator",
            { QStringLiteral("$_ = 'kept';"), QStringLiteral("{ local $/; LoadInputArray(); }"), shown } },
    };
    int run = 0;
    for (const auto& [given, post] : cases) {
        const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Loaded %1").arg(++run), {}, post);
        CDspFrame* frame = OpenOn(definition, { QStringLiteral("srv1") });
        ASSERT_NE(frame, nullptr) << given;
        CDspGridView& view = frame->GetGridView();
        ASSERT_TRUE(Refreshed(view)) << given;
        // All three cases must give the same row: "kept" is the caller's $_, 2 the last index and
        // "NA : two" the second line.
        EXPECT_EQ(Column(view, 1), QStringList { QStringLiteral("kept 2 NA : two") }) << given;
    }
}

TEST_F(DisplayScriptsTest, ADisplayClosedWhileItsPreProcessingRunsClosesOnceTheRunHasEnded)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // The four-argument select is Perl's sleep for fractions of a second. It holds the run for 1.5
    // seconds, so the timer set for 400 ms fires well inside it.
    const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Slow"),
        { QStringLiteral("select(undef, undef, undef, 1.5);"), QStringLiteral("print \"# slow\\n\";") }, {});
    // The run keeps timers going; one closes the open displays meanwhile, as
    // a session applied on the stress test's timer does.
    QList<QPointer<QWidget>> open;
    // The -1 means the timer has not fired yet. CloseAll's result replaces it, and the wait below
    // ends at any value from 0 up.
    int refused = -1;
    QTimer::singleShot(400, m_frame.get(), [&] {
        // The windows are noted before CloseAll, since afterwards the registry may no longer list
        // them. The QPointers turn null by themselves when a window is destroyed.
        for (const shell::OpenWindow& window : m_frame->Windows().Windows(shell::WindowKind::Display))
            open.append(window.window);
        refused = m_frame->Windows().CloseAll();
    });
    // The returned frame is left unused on purpose, because the timer may have closed the display
    // by the time this call comes back.
    OpenOn(definition, { QStringLiteral("srv1") });
    ASSERT_TRUE(WaitUntil([&] { return refused >= 0; }));
    ASSERT_EQ(open.size(), 1);
    // A null pointer shows that the window was really destroyed, not merely hidden or taken off
    // the list.
    ASSERT_TRUE(WaitUntil([&] { return open.front().isNull(); }));
    EXPECT_TRUE(m_frame->Windows().Windows(shell::WindowKind::Display).isEmpty());
}

TEST_F(DisplayScriptsTest, ADisplayClosedWhileItsPostProcessingRunsOnThePerlThreadTakesNoResult)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // The script writes to $ENV{HOME}, the folder QDir::home() gives the test, so the two files
    // tell the test how far perl has got.
    const QString started = QDir::home().filePath(QStringLiteral("started"));
    const QString ended = QDir::home().filePath(QStringLiteral("ended"));
    // The one-second sleep lies between the two files. Once "started" exists the display can be
    // closed in mid-run, and once "ended" exists the print before it has been executed.
    const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Late"), {},
        { QStringLiteral("open(my $f, '>', \"$ENV{HOME}/started\"); close $f;"),
            QStringLiteral("select(undef, undef, undef, 1);"), QStringLiteral("print \"NA : late\\n\\@\\n\";"),
            QStringLiteral("open(my $g, '>', \"$ENV{HOME}/ended\"); close $g;") });
    OpenOn(definition, { QStringLiteral("srv1") });
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(started); }));
    EXPECT_EQ(m_frame->Windows().CloseAll(), 0);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(ended); }));
    // The result finds no receiver once the run has ended.
    Pump(500);
    EXPECT_TRUE(m_frame->Windows().Windows(shell::WindowKind::Display).isEmpty());
}

TEST_F(DisplayScriptsTest, HostileAgentNamesCompileEverywhereAndComeBackIntact)
{
    // Pasted unescaped into a double-quoted Perl string, the quote would end the string, $x and @y
    // would be interpolated, and the line break would split the line.
    const QString hostile = QStringLiteral("we\"b $x @y\nz");
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(hostile, agent.Port());
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    agents.GetAgentAt(agents.IndexOf(hostile)).SetVariables({ QStringLiteral("K=") + hostile });
    // The first line is a comment to Perl but a request to the console, which then fills
    // @ConnectedAgents. Both scripts write to files, where the name's line break can be compared
    // as it is instead of ending a printed row.
    const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Hostile"),
        { QStringLiteral("# {{CONNECTED_AGENT_LIST=YES"), QStringLiteral("my ($name) = keys %AgentVariables;"),
            QStringLiteral("open(my $f, '>', \"$ENV{HOME}/pre.txt\"); print $f "
                           "\"$name|$AgentVariables{$name}{K}|$ConnectedAgents[0]\"; close $f;") },
        { QStringLiteral("open(my $f, '>', \"$ENV{HOME}/post.txt\"); print $f "
                         "\"$server_name|$CurrentServers[0]|$ConnectedAgents[0]\"; close $f;") });
    CDspFrame* frame = OpenOn(definition, { hostile });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // The refresh waits, a second at a time, for the link to settle.
    ASSERT_TRUE(WaitUntil([&] {
        // The test drives the frame's one-second timer by hand, so each poll counts as a second
        // gone by and the wait for the link does not take real seconds.
        m_frame->OnTimer(shell::CMainFrame::kOneSecondTimer);
        return view.GetReplyCount() == 1 && !view.IsRepaintPending();
    }));
    // A file that cannot be opened reads as an empty string, so a script that never ran fails the
    // comparison below.
    const auto read = [](const char* name) {
        QFile file(QDir::home().filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The name, the variable K (or the first current server) and the first connected agent must
    // all be the same text, so the expected content is that name three times with bars between.
    const QStringList three { hostile, hostile, hostile };
    EXPECT_EQ(read("pre.txt"), three.join(u'|'));
    EXPECT_EQ(read("post.txt"), three.join(u'|'));
    for (const QString& run : { QStringLiteral("Hostile (Pre-processing)"),
             QStringLiteral("Hostile (") + hostile + QStringLiteral(": Post-processing)") }) {
        const QStringList traced = Traced(run);
        ASSERT_FALSE(traced.isEmpty()) << run.toStdString();
        QString errors;
        EXPECT_TRUE(test::PerlCompiles(traced, &errors)) << run.toStdString() << errors.toStdString();
    }
}

// The password is checked from both ends: the log must show only the mask, while the file written
// by the pre-processing proves that perl was given the real value.
TEST_F(DisplayScriptsTest, APasswordParameterIsMaskedInTheTracesOfBothScripts)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Secret"),
        { QStringLiteral("open(my $f, '>', \"$ENV{HOME}/secret.txt\"); print $f $INPUT_PW; close $f;") },
        { QStringLiteral("LoadInputArray();") });
    scripts::CInputField password;
    // The code becomes part of the Perl variable's name: PW is read in the scripts as $INPUT_PW.
    password.SetCode(QStringLiteral("PW"));
    password.SetTitle(QStringLiteral("Password"));
    password.SetType(13);
    definition.AddField(password);
    // The start parameters the display will get are set before it opens. Code, title and value sit
    // at the same position of their lists, so "hunter2" belongs to PW.
    m_choice = StartParameters { { QStringLiteral("srv1") }, { QStringLiteral("PW") }, { QStringLiteral("Password") },
        { QStringLiteral("hunter2") } };
    CDspFrame* frame = m_template->OpenCustomDisplay(definition, definition);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(Refreshed(view));
    // The post-processing script never uses the password, yet its header declares the variable
    // too, so its trace has to be checked as well.
    for (const QString& run :
        { QStringLiteral("Secret (Pre-processing)"), QStringLiteral("Secret (srv1: Post-processing)") }) {
        const QStringList traced = Traced(run);
        ASSERT_FALSE(traced.isEmpty()) << run.toStdString();
        const QString text = traced.join(u'\n');
        EXPECT_FALSE(text.contains(QStringLiteral("hunter2"))) << run.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("my $INPUT_PW = \"********\";"))) << run.toStdString();
    }
    QFile written(QDir::home().filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("hunter2")) << "perl ran with the value";
}

// This one uses the project's own agent in a separate process instead of the fake one. It records
// its messages in a folder, so the script can be examined in the form in which it was stored.
TEST_F(DisplayScriptsTest, ScriptVariablesReachTheBlockTheProjectAgentStoresNext)
{
    testsupport::TempFolder records { "tw-display-scripts" };
    agent::testing::AgentProcess recording { { "record_folder " + records.file("messages") } };
    ASSERT_TRUE(recording.SetKey(0, Key()));
    ASSERT_TRUE(recording.Start()) << recording.Output();
    AddAgent(QStringLiteral("agent0"), recording.Port());
    // The first command has extra blanks around its name and value and must still become
    // COUNT="5". The second has a name but no value and must set nothing.
    const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Variables"),
        { QStringLiteral("print \"\\@{{SET_VAR  COUNT  5 \\n\\@{{SET_VAR ALONE\\n\";") }, {});
    CDspFrame* frame = OpenOn(definition, { QStringLiteral("agent0") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitUntil([&] { return view.GetReplyCount() == 1; }, 30000));
    EXPECT_EQ(Column(view, 1), QStringList { QStringLiteral("disk") }) << "the script still runs";

    // The script file the agent stored.
    QString scriptName;
    view.GetScripts()->GetUnixScriptFile(scriptName, 0);
    QString stored;
    // The recorded file is recognised by its ending, "-file-" followed by the script's name. If
    // several match, the last one visited is used.
    for (const auto& entry : std::filesystem::directory_iterator(records.file("messages"))) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("-file-" + scriptName.toStdString()))
            stored = QString::fromStdString(records.read("messages/" + name));
    }
    ASSERT_FALSE(stored.isEmpty());
    // Only the text between the block's two markers is searched for the variables, so a match
    // elsewhere in the script does not count.
    const qsizetype block = stored.indexOf(QStringLiteral("{{PREFIX_VARS_BLOCK"));
    ASSERT_GE(block, 0) << stored.toStdString();
    const qsizetype end = stored.indexOf(QStringLiteral("}}PREFIX_VARS_BLOCK"), block);
    const QString variables = stored.mid(block, end - block);
    EXPECT_TRUE(variables.contains(QStringLiteral("COUNT=\"5\""))) << variables.toStdString();
    EXPECT_FALSE(variables.contains(QStringLiteral("ALONE")));
    EXPECT_FALSE(stored.contains(QStringLiteral("SET_VAR")));
}

} // namespace display_scripts_test
} // namespace tw::display

// The control lines of a display's scripts through a display fed by the fake
// agent: one table of keyword x text (an agent's reply, the post-processing
// output, the pre-processing output) x effect; the boxes' answers and the
// agents that show none; the column layouts; the integration classes a
// script names, with the session's rights on the real server.

#include "console/definitions/IntegrationClasses.h"
#include "console/definitions/classes/CCustomClassRegistry.h"
#include "console/display/DspReplyKeywords.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/display/ui/tests/DisplayScriptsFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw::display {
namespace display_keywords_test {

using test::Lines;

// What the display shows after one refresh.
struct Seen {
    QString status;
    QString addition;
    std::uint32_t refreshNext;
    int refreshState;
    // The boxes recorded since the last Clear of m_boxes, not just those of one display, so a test
    // that opens several displays has to clear in between.
    QStringList boxes;
    int sizing;
    QStringList headers;
    // Read from the log: any entry titled with the display's name counts, so the display's title
    // must be unique within a test.
    bool menuOptionsSaid;
};

// OpenWith places control lines in one of the three texts and waits for the refresh, then Observe
// collects the effects into a Seen. The other tests drive the same display directly where one
// snapshot is not enough.
class DisplayKeywordsTest : public test::DisplayScriptsFixture {
protected:
    static customdisplay::CCusDspDef ThreeColumns(
        const QString& title, const QStringList& preScript, const QStringList& postScript)
    {
        customdisplay::CCusDspDef made = Scripted(title, preScript, postScript);
        const customdisplay::CCusDspDef columns = test::MakeDefinition({ { "AA", "Alpha" }, { "BB", "Beta" } });
        // AA and BB join the columns that Scripted supplies, so a layout line can name them
        // although the agent's entry has only an NA value.
        for (int i = 0; i < columns.GetColumnCount(); ++i)
            made.AddColumn(columns.GetColumn(i));
        return made;
    }

    // Perl lines printing the lines as they stand.
    static QStringList Printing(const QStringList& lines)
    {
        QStringList script;
        // Single quotes keep Perl from interpolating, since "@{{" in double quotes would be read
        // as an array. Only an apostrophe needs escaping: it's becomes print 'it\'s', "\n"; in the
        // script.
        for (const QString& line : lines)
            script << QStringLiteral("print '%1', \"\\n\";").arg(QString(line).replace(u'\'', QStringLiteral("\\'")));
        return script;
    }

    static QStringList Headers(CDspGridView& view)
    {
        QStringList titles;
        // Titles are read in the model's column order, so comparing the list checks the order of a
        // layout as well as its choice of columns.
        for (int column = 0; column < view.Model().columnCount(); ++column)
            titles << view.Model().headerData(column, Qt::Horizontal).toString();
        return titles;
    }

    Seen Observe(CDspFrame& frame)
    {
        CDspGridView& view = frame.GetGridView();
        // The values fill Seen by position and must keep the order of its fields; swapping the
        // status text and the title addition would still compile.
        return { frame.GetStatusBar().GetStatusText(), view.GetTitleAddition(), view.GetRefreshNext(),
            view.GetRefreshState(), m_boxes.boxes(), view.GetColumnSizing(), Headers(view),
            !m_log->WithTitle(view.GetDisplayName()).empty() };
    }

    // Opens a display on one fake agent whose lines of `text` are `lines`,
    // and waits for its first refresh.
    CDspFrame* OpenWith(DspScriptText text, const QString& title, const QStringList& lines)
    {
        agent::fake::FakeAgent& agent = StartAgent();
        AddAgent(QStringLiteral("srv1"), agent.Port());
        // The reply is set before the display opens, because opening starts the first refresh. It
        // carries the disk entry whichever text holds the lines, so one row is the sign that the
        // refresh is done.
        SetReply(Lines({ "NA : disk", "@" }) + (text == kReplyText ? lines : QStringList()));
        const customdisplay::CCusDspDef definition
            = ThreeColumns(title, text == kPreProcessingText ? Printing(lines) : QStringList(),
                text == kPostProcessingText ? Printing(lines) : QStringList());
        CDspFrame* frame = OpenOn(definition, { QStringLiteral("srv1") });
        // A null frame is passed on for the caller to assert. The wait uses EXPECT because
        // GoogleTest's ASSERT macros return without a value and so do not compile in a function
        // that returns one.
        if (frame != nullptr) {
            EXPECT_TRUE(WaitUntil([&] { return frame->GetGridView().Model().rowCount() == 1; }));
        }
        return frame;
    }
};

TEST_F(DisplayKeywordsTest, EachKeywordActsInTheTextsOfItsRow)
{
    struct Row {
        DspKeywordId keyword;
        QStringList lines;
        // Tells whether the effect is visible, not whether it should be; the loop below compares
        // it with ActsIn, so a keyword that acts in a text where it must not fails too.
        std::function<bool(const Seen&)> acted;
    };
    // Doubled lines show which one counts: the last window title wins, but the first REFRESH_NEXT
    // does, giving 45 and not 99.
    const Row rows[] = {
        { DspKeywordId::StatusBarText, Lines({ "# @{{STATUS_BAR_TEXT Ready <b>now</b>" }),
            [](const Seen& seen) { return seen.status == QStringLiteral("Ready <b>now</b>"); } },
        { DspKeywordId::AddWindowTitle, Lines({ "@{{ADD_WINDOW_TITLE first", "@{{ADD_WINDOW_TITLE second" }),
            [](const Seen& seen) { return seen.addition == QStringLiteral("second"); } },
        { DspKeywordId::RefreshNext, Lines({ "@{{REFRESH_NEXT 45", "@{{REFRESH_NEXT 99" }),
            [](const Seen& seen) { return seen.refreshNext == 45; } },
        { DspKeywordId::RefreshStatus, Lines({ "@{{REFRESH_STATUS pause" }),
            [](const Seen& seen) { return seen.refreshState == kRefreshPaused; } },
        { DspKeywordId::ShowInformation, Lines({ "@{{BCaption", "@{{T one", "@{{T", "@{{T <b>three</b>", "@{{DI" }),
            [](const Seen& seen) {
                // Each "@{{T" line adds its text with the leading space kept, and a bare one adds
                // a single space, hence the middle line of the box.
                return seen.boxes.contains(QStringLiteral("information:Caption| one\n \n <b>three</b>"));
            } },
        { DspKeywordId::AdjustColumns, Lines({ "@{{ADJUST_COLUMNS" }),
            [](const Seen& seen) { return seen.sizing == CDspGridView::kSizingFitWindow; } },
        { DspKeywordId::ColumnLayout, Lines({ "@{{COLUMN_LAYOUT BB,NA,BB" }),
            [](const Seen& seen) {
                // BB,NA,BB puts Beta before Name, drops the second BB and hides Alpha, which the
                // layout does not name.
                return seen.headers == Lines({ "Beta", "Name" });
            } },
        { DspKeywordId::MenuOption, Lines({ "@{{MENU_OPT_RUN first" }),
            [](const Seen& seen) { return seen.menuOptionsSaid; } },
    };
    const DspScriptText texts[] = { kReplyText, kPostProcessingText, kPreProcessingText };
    for (const DspScriptText text : texts) {
        QStringList lines;
        // The lines of all rows go into one text, so a single refresh per text covers the table
        // and the keywords must also work side by side.
        for (const Row& row : rows)
            lines += row.lines;
        m_boxes.Clear();
        // The number keeps the titles apart, since the log is not cleared between texts and an
        // entry from an earlier display would otherwise count for this one.
        const QString title = QStringLiteral("Keywords %1").arg(int(text));
        CDspFrame* frame = OpenWith(text, title, lines);
        ASSERT_NE(frame, nullptr) << text;
        const Seen seen = Observe(*frame);
        for (const Row& row : rows)
            EXPECT_EQ(row.acted(seen), ActsIn(row.keyword, text)) << Keyword(row.keyword).text << " in text " << text;
        // The lines that acted are taken out; none reaches the rows.
        EXPECT_EQ(frame->GetGridView().Model().rowCount(), 1) << text;
        m_frame->Windows().CloseAll();
        // Qt holds back deleteLater until control returns to an event loop, which the test body
        // does not do, so the deferred deletions are delivered by hand before the next display
        // opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DisplayKeywordsTest, AQuestionAnsweredNoShowsTheDataButCarriesOutNoMenuOption)
{
    // The question takes the No. The Yes stays unused, and if the scan went on, the box of "@{{DI"
    // would turn up in the list below.
    m_boxes.Answer({ BoxAnswer::No, BoxAnswer::Yes });
    CDspFrame* frame = OpenWith(kPostProcessingText, QStringLiteral("Asked"),
        Lines({ "@{{T Go on?", "@{{DQ", "@{{MENU_OPT_RUN first", "@{{T never", "@{{DI" }));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    EXPECT_EQ(Column(view, 1), QStringList { QStringLiteral("disk") });
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("question:| Go on?") }) << "the scan ends at No";
    EXPECT_TRUE(m_log->WithTitle(view.GetDisplayName()).empty()) << "no menu option handed on";
}

TEST_F(DisplayKeywordsTest, AnMvsAgentShowsNoBoxAndAWindowsAgentItsCommandOutputFirst)
{
    SetReply(Lines({ "NA : mvs", "@", "@{{T from the script", "@{{DW" }));
    agent::fake::FakeAgent& mvs = StartAgent(agent::fake::kWordMvs);
    // This agent has two sources of boxes, its command output and the shared reply, so the order
    // between them can be checked.
    agent::fake::FakeAgent& windows
        = StartAgent(agent::fake::kWordWindowsNt, Lines({ "@{{T from the command file", "@{{DW" }));
    AddAgent(QStringLiteral("mvs1"), mvs.Port());
    AddAgent(QStringLiteral("nt1"), windows.Port());
    CDspFrame* frame = OpenOn(Scripted(QStringLiteral("Platforms"), {}, {}), { QStringLiteral("mvs1") });
    ASSERT_NE(frame, nullptr);
    // A box that must not appear cannot be waited for, so the test waits for the reply and then
    // looks at the list.
    ASSERT_TRUE(WaitUntil([&] { return frame->GetGridView().GetReplyCount() == 1; }));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    frame->GetGridView().SetAgents({ QStringLiteral("nt1") }, true);
    ASSERT_TRUE(WaitUntil([&] { return m_boxes.boxes().size() == 2; })) << m_boxes.boxes().join(u'|').toStdString();
    // Boxes from "@{{DW" are recorded with nothing before the bar, and the caption is empty
    // because no "@{{B" line was given.
    EXPECT_EQ(m_boxes.boxes(), Lines({ "| from the command file", "| from the script" }));
}

TEST_F(DisplayKeywordsTest, ColumnLayoutsDropRepeatsAndCompareCodesExactly)
{
    CDspFrame* frame = OpenWith(kPreProcessingText, QStringLiteral("Layouts"), Lines({ "@{{COLUMN_LAYOUT AA,BB,AA" }));
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    EXPECT_EQ(Headers(view), Lines({ "Alpha", "Beta" }));
    // Codes are compared without trimming: AA matches and " BB" does not, which leaves Alpha
    // alone.
    view.ApplyColumnCodes(Lines({ "AA", " BB" }));
    EXPECT_EQ(Headers(view), Lines({ "Alpha" })) << "\" BB\" is no code";
    // Neither code matches here, and the previous layout stays instead of a grid without columns.
    view.ApplyColumnCodes(Lines({ "XX", " NA" }));
    EXPECT_EQ(Headers(view), Lines({ "Alpha" })) << "no code of any column changes nothing";
}

TEST_F(DisplayKeywordsTest, ScriptsNameTheCurrentEntryAndRunOnlyTheClassesTheUserMayExecute)
{
    // Every right but the one that overrides the access lines.
    access::CAccessProfile profile;
    profile.Set(QStringLiteral("Testers"), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('1')));
    // With this right left on, the access line of Theirs would not hold the user back and the
    // denial checked below would not come.
    profile.SetPrivilege(int(shell::Privilege::OverrideAccessControl), false);
    LogOnWithProfile(QStringLiteral("tester"), QStringLiteral("secret"), profile);
    definitions::CIntegrationClasses& classes = m_services.integrationClasses();
    for (const auto& [name, access] : { std::pair { "Mine", "User=[tester] Access=[Execute]" },
             std::pair { "Theirs", "User=[somebody else] Access=[Execute]" } }) {
        definitions::CIntegrationClass made;
        made.SetName(QString::fromLatin1(name));
        made.GetAccess() = { QString::fromLatin1(access) };
        // The file is the proof of a run. Each run appends its class and the current NA value, so
        // a second run would show as a second line.
        made.AddNewRoutine(QStringLiteral("Run"),
            { QStringLiteral(
                "open(my $f, '>>', \"$ENV{HOME}/ran.txt\"); print $f \"$CUSTOM_CLASS=$CURRENT_NA\\n\";") });
        classes.Add(made);
    }
    // The first loop applies a class of someone else, the next ones the
    // user's own, named in other letter case.
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // These strings are double-quoted in Perl for the sake of \n, so the at sign needs a backslash
    // to be printed as it stands.
    const customdisplay::CCusDspDef definition = Scripted(QStringLiteral("Classes"), {},
        { QStringLiteral("print \"\\@{{CUSTOM_CLASS_CURRENT mine\\n\";"),
            QStringLiteral("print $LOOP_COUNTER == 0 ? \"\\@{{CUSTOM_CLASS_NAME Theirs\\n\" : "
                           "\"\\@{{CUSTOM_CLASS_NAME MINE\\n\";"),
            QStringLiteral("print \"\\@{{CUSTOM_CLASS_ROUTINE run\\n\\@{{CUSTOM_CLASS_APPLY\\n\";") });
    CDspFrame* frame = OpenOn(definition, { QStringLiteral("srv1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(Refreshed(view));
    // The script says mine, yet the registry reports Mine: the name is matched without regard to
    // case and kept as the class spells it.
    EXPECT_EQ(m_services.customClassRegistry().GetNames(), QStringList { QStringLiteral("Mine") });
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Integration Classes - Apply Action - Access Denied")).size(), 1U);
    // No row is selected yet, and no routine has left its file; that makes the file awaited below
    // the work of the second refresh.
    EXPECT_FALSE(QFile::exists(QDir::home().filePath(QStringLiteral("ran.txt"))));

    // A class the user may run sees the entry the display has selected.
    view.selectRow(0);
    view.RefreshNow();
    ASSERT_TRUE(WaitUntil([] { return QFile::exists(QDir::home().filePath(QStringLiteral("ran.txt"))); }));
    QFile ran(QDir::home().filePath(QStringLiteral("ran.txt")));
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    // Mine is the class's own spelling although the script printed MINE, and disk is the NA value
    // of the selected row.
    EXPECT_EQ(ran.readAll(), QByteArray("Mine=disk\n"));

    // The view leaves the registry with its window.
    m_frame->Windows().CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This holds only after the deferred deletions above, since closing a window need not destroy
    // its view at once.
    EXPECT_TRUE(m_services.customClassRegistry().GetNames().isEmpty());
}

} // namespace display_keywords_test
} // namespace tw::display

/*
 * Checks how keyword lines starting with "@{{" are recognised, read and removed from script text.
 * Most tests build a line list, pass it to one function and compare the returned value. Functions
 * that take lines out change the caller's list, so those tests also compare what is left, and a
 * second call on the same list sees the shortened text. The last two tests cover chart blocks and
 * script variables, which pre-processing output carries in the same notation.
 */
#include "console/display/DspReplyKeywords.h"

#include "console/display/DspPreProcessingOutput.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_reply_keywords_test {

using test::Lines;

// Two styles show here. Status text, window titles and column layouts are found anywhere in the
// line and their argument is trimmed. Box captions and menu options must start the line, and the
// rest is returned as it stands, so " Caption" keeps its blank. Matching is case-sensitive, and
// the status keyword needs a blank before its text.
TEST(DspReplyKeywords, EachKeywordMatchesInItsStyle)
{
    struct Case {
        DspKeywordId id;
        const char* line;
        // nullopt means the line does not match, while an empty string means it matches with no
        // argument.
        std::optional<const char*> argument;
    };
    const Case cases[] = {
        { DspKeywordId::StatusBarText, "# @{{STATUS_BAR_TEXT  Ready ", "Ready" },
        { DspKeywordId::StatusBarText, "@{{STATUS_BAR_TEXTReady", std::nullopt },
        { DspKeywordId::StatusBarText, "@{{status_bar_text x", std::nullopt },
        { DspKeywordId::AddWindowTitle, "x @{{ADD_WINDOW_TITLE web", "web" },
        { DspKeywordId::RefreshNext, "@{{REFRESH_NEXT 5", "5" },
        { DspKeywordId::BoxCaption, "@{{B Caption", " Caption" },
        { DspKeywordId::BoxCaption, " @{{BCaption", std::nullopt },
        { DspKeywordId::BoxText, "@{{T", "" },
        { DspKeywordId::ShowQuestion, "@{{DQ", "" },
        { DspKeywordId::ColumnLayout, "#@{{COLUMN_LAYOUT AA,BB ", "AA,BB" },
        { DspKeywordId::MenuOption, "@{{MENU_OPT_RUN x", "RUN x" },
        { DspKeywordId::MenuOption, "# @{{MENU_OPT_RUN x", std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<QString> argument = KeywordArgument(c.id, QString::fromUtf8(c.line));
        // This must be an ASSERT: the comparison below dereferences the expected argument, which
        // would be undefined if only the function had found one.
        ASSERT_EQ(argument.has_value(), c.argument.has_value()) << c.line;
        if (argument) {
            EXPECT_EQ(*argument, QString::fromUtf8(*c.argument)) << c.line;
        }
    }
}

// A keyword has an effect only in the texts its table entry allows. Refresh and menu keywords act
// after post-processing alone, and column keywords in pre-processing alone.
TEST(DspReplyKeywords, TheTableSaysWhereEachKeywordActs)
{
    struct Case {
        DspKeywordId id;
        bool reply;
        bool post;
        bool pre;
    };
    const Case cases[] = {
        { DspKeywordId::StatusBarText, true, true, true },
        { DspKeywordId::AddWindowTitle, true, true, true },
        { DspKeywordId::RefreshNext, false, true, false },
        { DspKeywordId::RefreshStatus, false, true, false },
        { DspKeywordId::ShowError, true, true, true },
        { DspKeywordId::AdjustColumns, false, false, true },
        { DspKeywordId::ColumnLayout, false, false, true },
        { DspKeywordId::MenuOption, false, true, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActsIn(c.id, kReplyText), c.reply) << Keyword(c.id).text;
        EXPECT_EQ(ActsIn(c.id, kPostProcessingText), c.post) << Keyword(c.id).text;
        EXPECT_EQ(ActsIn(c.id, kPreProcessingText), c.pre) << Keyword(c.id).text;
    }
}

TEST(DspReplyKeywords, StatusAndTitleLinesGoAndTheLastOneWins)
{
    // The lone "@" is no keyword and has to survive both calls.
    QStringList lines = Lines({ "NA : a", "# @{{STATUS_BAR_TEXT first", "@{{ADD_WINDOW_TITLE one",
        "@{{STATUS_BAR_TEXT second", "@{{ADD_WINDOW_TITLE two", "@" });
    // Every matching line is removed, not just the last one whose text is returned.
    EXPECT_EQ(TakeStatusBarText(lines, true), QStringLiteral("second"));
    EXPECT_EQ(TakeAddWindowTitle(lines, true), QStringLiteral("two"));
    EXPECT_EQ(lines, Lines({ "NA : a", "@" }));
    // The first call already removed the lines, so a second one finds nothing.
    EXPECT_FALSE(TakeStatusBarText(lines, true));
    QStringList kept = Lines({ "@{{STATUS_BAR_TEXT x" });
    // With false the text is returned but the line stays in the list.
    EXPECT_EQ(TakeStatusBarText(kept, false), QStringLiteral("x"));
    EXPECT_EQ(kept.size(), 1);
}

TEST(DspReplyKeywords, RefreshNextCountsOnceAndStatesAreUpperCased)
{
    struct Case {
        const char* next;
        std::uint32_t seconds;
    };
    // Zero, negative, unreadable and missing numbers all become 1. The second line, with 99, is
    // never used because the first REFRESH_NEXT counts even when its number is bad.
    for (const Case& c : { Case { "30", 30 }, Case { "0", 1 }, Case { "-4", 1 }, Case { "soon", 1 }, Case { "", 1 } }) {
        const DspRefreshKeywords found = ReadRefreshKeywords(
            { QStringLiteral("@{{REFRESH_NEXT ") + QString::fromLatin1(c.next), QStringLiteral("@{{REFRESH_NEXT 99") });
        EXPECT_EQ(found.refreshNext, c.seconds) << c.next;
    }
    // States are trimmed, upper-cased and kept in their order; the unknown "later" is dropped.
    const DspRefreshKeywords states = ReadRefreshKeywords(Lines({ "@{{REFRESH_STATUS pause",
        "@{{REFRESH_STATUS  Start ", "@{{REFRESH_STATUS later", "@{{REFRESH_STATUS STOP" }));
    EXPECT_FALSE(states.refreshNext);
    EXPECT_EQ(states.states, Lines({ "PAUSE", "START", "STOP" }));
}

TEST(DspReplyKeywords, ColumnLayoutsDropLaterDuplicatesAndKeepBlanks)
{
    // Each keyword line adds one action, so six lines with one plain "other" give five. Within one
    // layout the second AA is dropped, but " BB" keeps its leading blank and is not the same code
    // as "BB".
    const std::vector<DspColumnAction> actions
        = ReadColumnKeywords(Lines({ "@{{COLUMN_LAYOUT AA,BB,AA", "@{{COLUMN_LAYOUT AA, BB", "# @{{ADJUST_COLUMNS",
            "@{{RESIZE_COLUMNS @{{ADJUST_COLUMNS", "@{{COLUMN_LAYOUT", "other" }));
    // Stops the test before the indexed checks could read past the end.
    ASSERT_EQ(actions.size(), 5U);
    EXPECT_EQ(actions[0].kind, DspColumnAction::Layout);
    EXPECT_EQ(actions[0].codes, Lines({ "AA", "BB" }));
    EXPECT_EQ(actions[1].codes, Lines({ "AA", " BB" }));
    EXPECT_EQ(actions[2].kind, DspColumnAction::FitWindow);
    EXPECT_EQ(actions[3].kind, DspColumnAction::FitWindow) << "the adjust keyword is tested first";
    // A layout keyword without codes still yields an action, with an empty list.
    EXPECT_TRUE(actions[4].codes.isEmpty());
}

TEST(DspReplyKeywords, MenuOptionLinesAndTheFirstKeywordLine)
{
    // Whole lines come back, keyword included, and only those that start with it.
    EXPECT_EQ(CollectMenuOptLines(Lines({ "@{{MENU_OPT_A", "x @{{MENU_OPT_B", "@{{MENU_OPT_C 1" })),
        Lines({ "@{{MENU_OPT_A", "@{{MENU_OPT_C 1" }));
    QStringList lines = Lines({ "a", "# @{{ADD_SUFFIX", "@{{ADD_SUFFIX again" });
    // Only the first matching line is removed, unlike the status and title calls.
    EXPECT_TRUE(HasReplyKeyword(lines, QStringLiteral("@{{ADD_SUFFIX"), true));
    EXPECT_EQ(lines, Lines({ "a", "@{{ADD_SUFFIX again" }));
    EXPECT_FALSE(HasReplyKeyword(lines, QStringLiteral("@{{POST_PROCESSING=NO"), true));
}

// Lines between the markers become the chart, and the list is cut from the last start marker to
// its end. In the third case the data of both blocks is gathered, but only the second block is
// cut. A block without data gives nullopt and leaves the list untouched.
TEST(DspPreProcessingOutput, TheChartBlockGoesWithEverythingAfterIt)
{
    struct Case {
        QStringList output;
        std::optional<QStringList> chart;
        QStringList left;
    };
    const Case cases[] = {
        { Lines({ "a", "b", "@{{CHART_START", "1 2", "3 4", "@{{CHART_END" }), Lines({ "1 2", "3 4" }),
            Lines({ "a", "b" }) },
        { Lines({ "a", "@{{CHART_START", "@{{CHART_END", "b" }), std::nullopt,
            Lines({ "a", "@{{CHART_START", "@{{CHART_END", "b" }) },
        { Lines({ "@{{CHART_START x", "1", "@{{CHART_END", "keep?", "@{{CHART_START", "2" }), Lines({ "1", "2" }),
            Lines({ "@{{CHART_START x", "1", "@{{CHART_END", "keep?" }) },
        { Lines({ "a" }), std::nullopt, Lines({ "a" }) },
    };
    for (const Case& c : cases) {
        // The call changes its argument, so it gets a copy and the failure message can still show
        // the input.
        QStringList lines = c.output;
        EXPECT_EQ(TakeChartBlock(lines), c.chart) << c.output.join(u'|').toStdString();
        EXPECT_EQ(lines, c.left) << c.output.join(u'|').toStdString();
    }
}

TEST(DspPreProcessingOutput, VariableLinesGoWithOrWithoutAPair)
{
    // The name is the first word and the value is the rest, trimmed, so "two words" stays whole.
    // The line with a name but no value sets nothing, yet it is removed as well.
    QStringList lines = Lines({ "a", "@{{SET_VAR  COUNT  5 ", "@{{SET_VAR COUNT", "# @{{SET_VAR NAME two words", "b" });
    const DspScriptVariables found = TakeScriptVariables(lines);
    // Names and values are parallel lists, matched by position.
    EXPECT_EQ(found.names, Lines({ "COUNT", "NAME" }));
    EXPECT_EQ(found.values, Lines({ "5", "two words" }));
    EXPECT_EQ(lines, Lines({ "a", "b" }));
}

} // namespace dsp_reply_keywords_test
} // namespace tw::display

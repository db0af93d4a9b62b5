/*
 * Checks how a command line string becomes numbered flags and texts, how an argument list is
 * joined into such a string, how password words are cut out of argv, and how unattended options
 * replace what the command line gave. The table rows run Parse on a fresh object and compare the
 * whole range of flags and texts, so an option that sets too much fails as well as one that sets
 * too little. JoinArguments and Parse form a pair, as the output of the first is the input of the
 * second. ApplyUnattendedOptions is called after Parse and overrides its results.
 */
#include "console/shell/CommandLine.h"

#include "console/core/tests/LogCapture.h"
#include "console/shell/UnattendedOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <QDateTime>

#include <cstring>

namespace tw {
namespace command_line_test {

using Flag = CCommandLine::Flag;
using Text = CCommandLine::Text;

// What a command line sets: flags by number, texts by number.
struct ParseCase {
    // The whole line as UTF-8, with the program's path as its first word.
    const char* commandLine;
    // Plain ints, because a row may compute a number, such as kKey0Flag + 4 for "-k4=". A flag
    // that is not listed has to be clear.
    std::vector<int> flags;
    // QString compares null and empty as equal, so a row cannot tell an unset text from an empty
    // one; only the flag shows the difference, as with "-asaddr= ".
    std::vector<std::pair<int, const char*>> texts;
};

// Each row becomes a test of its own, so a failing row does not keep the others from running.
class CommandLineParseTest : public testing::TestWithParam<ParseCase> { };

TEST_P(CommandLineParseTest, SetsExactlyTheFlagsAndTexts)
{
    // For "console -k4=ABCD" the loops expect true at kKey0Flag + 4 and kKeyManagerFlag and false
    // elsewhere, then "ABCD" at kKey0Text + 4 and empty texts elsewhere.
    const ParseCase& c = GetParam();
    CCommandLine options;
    options.Parse(QString::fromUtf8(c.commandLine));
    for (int flag = 0; flag < CCommandLine::kFlagCount; ++flag) {
        const bool expected = std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
        EXPECT_EQ(options.IsSet(static_cast<Flag>(flag)), expected) << "flag " << flag;
    }
    for (int text = 0; text < CCommandLine::kTextCount; ++text) {
        QString expected;
        // There is no early exit, so if a row listed a number twice the last value would count. An
        // unlisted number leaves expected null.
        for (const auto& [number, value] : c.texts) {
            if (number == text)
                expected = QString::fromUtf8(value);
        }
        EXPECT_EQ(options.GetText(static_cast<Text>(text)), expected) << "text " << text;
    }
}

// Quotation marks written in a row are part of the line, as Parse gets one string and has to find
// the ends of the words itself. A row's position is its number in the test's name, so a row put in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineParseTest,
    testing::Values(
        // The program's path is skipped word by word, also with blanks in it.
        ParseCase { "/opt/tarnwell/console", {}, {} },
        ParseCase { "\"/opt/my tools/console\" -m", { CCommandLine::kMultiAllowedFlag }, {} },
        // The first occurrence wins; a second "-m" is a skipped word.
        ParseCase { "console -m -m -q", { CCommandLine::kMultiAllowedFlag, CCommandLine::kQuietFlag }, {} },
        // Any word beginning with "-m", in either case.
        ParseCase { "console -MULTI", { CCommandLine::kMultiAllowedFlag }, {} },
        // "@" stands for a blank in the user name; a quoted value keeps its blank.
        ParseCase { "console -usr=John@Smith", { CCommandLine::kUserNameFlag },
            { { CCommandLine::kUserNameText, "John Smith" } } },
        ParseCase { "console -usr=\"John Smith\"", { CCommandLine::kUserNameFlag },
            { { CCommandLine::kUserNameText, "John Smith" } } },
        // "-session=" before "-cfg=" wins, and the other way round.
        ParseCase { "console -session=Night -cfg=Day", { CCommandLine::kSessionFlag },
            { { CCommandLine::kSessionTitleText, "Night" } } },
        ParseCase { "console -cfg=Day -session=Night", { CCommandLine::kSessionFlag },
            { { CCommandLine::kSessionTitleText, "Day" } } },
        // A key slot also sets the key manager flag.
        ParseCase { "console -k4=ABCD", { CCommandLine::kKey0Flag + 4, CCommandLine::kKeyManagerFlag },
            { { CCommandLine::kKey0Text + 4, "ABCD" } } },
        // Options begin with "-" only.
        ParseCase { "console /m /q", {}, {} },
        // A quoted password keeps its blank, and the next option is taken.
        ParseCase { "console -pwd=\"a b\" -q", { CCommandLine::kPasswordFlag, CCommandLine::kQuietFlag },
            { { CCommandLine::kPasswordText, "a b" } } },
        // An unclosed quotation mark takes the rest.
        ParseCase {
            "console -pwd=\"a b -q", { CCommandLine::kPasswordFlag }, { { CCommandLine::kPasswordText, "a b -q" } } },
        // An option with a value as the last word is not taken ...
        ParseCase { "console -m -asaddr=", { CCommandLine::kMultiAllowedFlag }, {} },
        // ... but followed by a blank it takes an empty value.
        ParseCase { "console -asaddr= -m", { CCommandLine::kServerAddressFlag, CCommandLine::kMultiAllowedFlag },
            { { CCommandLine::kServerAddressText, "" } } },
        ParseCase { "console -auto=/etc/kor/Autostart.txt -asport=7000 -sh -sui -nohtml -nowelcome -l -i -b -sb",
            { CCommandLine::kUnattendedFlag, CCommandLine::kServerPortFlag, CCommandLine::kServiceHostFlag,
                CCommandLine::kSimpleUiFlag, CCommandLine::kNoHtmlFlag, CCommandLine::kNoWelcomeFlag,
                CCommandLine::kLockedOutFlag, CCommandLine::kIconizedFlag, CCommandLine::kBecomeFlag,
                CCommandLine::kBecomeStandardFlag },
            { { CCommandLine::kUnattendedFileText, "/etc/kor/Autostart.txt" },
                { CCommandLine::kServerPortText, "7000" } } },
        ParseCase { "console -u=KEY-1 -q", { CCommandLine::kInstallationKeyFlag, CCommandLine::kQuietFlag },
            { { CCommandLine::kInstallationKeyText, "KEY-1" } } },
        ParseCase { "console  stray   -unknown  -k", { CCommandLine::kKeyManagerFlag }, {} }));

// The quotation marks go behind the equals sign, so -usr=John Smith becomes -usr="John Smith",
// while the path, which is no option, is quoted as a whole. Words without a blank stay bare.
TEST(CommandLineTest, ArgumentsJoinWithTheirBlanksQuoted)
{
    const QStringList arguments { QStringLiteral("/opt/my tools/console"), QStringLiteral("-usr=John Smith"),
        QStringLiteral("-pwd=a b"), QStringLiteral("-q"), QStringLiteral("-m") };
    const QString joined = CCommandLine::JoinArguments(arguments);
    EXPECT_EQ(joined, QStringLiteral("\"/opt/my tools/console\" -usr=\"John Smith\" -pwd=\"a b\" -q -m"));

    // The way back: the values return without their quotation marks, and the options behind them
    // are still found.
    CCommandLine options;
    options.Parse(joined);
    EXPECT_EQ(options.GetText(CCommandLine::kUserNameText), QStringLiteral("John Smith"));
    EXPECT_EQ(options.GetText(CCommandLine::kPasswordText), QStringLiteral("a b"));
    EXPECT_TRUE(options.IsSet(CCommandLine::kQuietFlag));
    EXPECT_TRUE(options.IsSet(CCommandLine::kMultiAllowedFlag));
}

// ConcealPasswordArguments works in place: it removes the password words, moves the rest together
// and lowers argc. A password of 2 characters and one of 40 have to leave the same visible text.
TEST(CommandLineTest, PasswordWordsLeaveTheArgumentsWithoutATraceOfTheirLength)
{
    // As a process's arguments lie: one after the other, each ended by a zero.
    const auto conceal = [](const std::vector<std::string>& words) {
        std::string area;
        // Offsets and not pointers, because area may move in memory while it grows. The pointers
        // are taken once it has its final size.
        std::vector<std::size_t> starts;
        for (const std::string& word : words) {
            starts.push_back(area.size());
            area += word;
            area += '\0';
        }
        std::vector<char*> argv;
        for (const std::size_t start : starts)
            argv.push_back(area.data() + start);
        // The language promises main that argv[argc] is null. The same has to hold at the lowered
        // argc after the call.
        argv.push_back(nullptr);
        int argc = int(words.size());
        CCommandLine::ConcealPasswordArguments(argc, argv.data());
        // The words are copied while area still exists, since the pointers lead into it. Five
        // words with two passwords among them leave an argc of 3.
        std::vector<std::string> left(argv.begin(), argv.begin() + argc);
        EXPECT_EQ(argv[std::size_t(argc)], nullptr);
        // What the process list shows: the area, its zeros as blanks, the end trimmed.
        std::string shown = area;
        std::replace(shown.begin(), shown.end(), '\0', ' ');
        // For "console -usr=bob " the last character that is no blank is at 15, so the text is cut
        // from 16 on. If there were only blanks, npos + 1 would wrap to 0 and clear the whole
        // text.
        shown.erase(shown.find_last_not_of(' ') + 1);
        return std::tuple { left, shown, area };
    };
    for (const std::string& password : { std::string("pw"), std::string(40, 'x') }) {
        // One password word is in upper case and the other has quotation marks. Other words stand
        // before, between and after them, so both removals have to close a gap.
        const auto [left, shown, area]
            = conceal({ "console", "-PWD=" + password, "-usr=alice", "-pwd=\"" + password + "\"", "-m" });
        EXPECT_EQ(left, (std::vector<std::string> { "console", "-usr=alice", "-m" })) << password;
        EXPECT_EQ(shown, "console -usr=alice -m") << password;
        // This searches the raw bytes, so a remainder behind a zero is found too. For "pw" it also
        // finds a leftover "-pwd=", which contains those letters.
        EXPECT_EQ(area.find(password), std::string::npos) << password;
    }
    const auto [left, shown, area] = conceal({ "console", "-usr=bob" });
    EXPECT_EQ(left, (std::vector<std::string> { "console", "-usr=bob" }));
    EXPECT_EQ(shown, "console -usr=bob");
}

TEST(CommandLineTest, UnattendedOptionsStandForTheLogonAndSwitches)
{
    // Has to be in place before the options are built and applied, as the entry read at the end is
    // written in between.
    test::LogCapture log;
    CUnattendedOptions file;
    // The "@" in the user name would become a blank if it came through Parse; from here it has to
    // arrive unchanged.
    file.Build(QStringLiteral("svc@user"), QStringLiteral("pass word"), QStringLiteral("auth.example"),
        QStringLiteral("7001"), QStringLiteral("Night Shift"), 1, 0, 1, QStringLiteral("/var/log/kor"), 1, 0, 0, 1,
        QStringLiteral("codec"));

    CCommandLine options;
    // The user name and the address differ from those above and have to be replaced. "-i" sets the
    // iconized flag, which has to be clear again afterwards, so switches are replaced and not
    // merged.
    options.Parse(QStringLiteral("console -auto=/x -usr=other -asaddr=elsewhere -i"));
    ASSERT_TRUE(options.IsUnattended());
    options.ApplyUnattendedOptions(file);

    EXPECT_EQ(options.GetText(CCommandLine::kUserNameText), QStringLiteral("svc@user")) << "taken as it stands";
    EXPECT_EQ(options.GetText(CCommandLine::kPasswordText), QStringLiteral("pass word"));
    EXPECT_EQ(options.GetText(CCommandLine::kServerAddressText), QStringLiteral("auth.example"));
    EXPECT_EQ(options.GetText(CCommandLine::kServerPortText), QStringLiteral("7001"));
    EXPECT_EQ(options.GetSessionTitle(), QStringLiteral("Night Shift"));
    EXPECT_EQ(options.GetText(CCommandLine::kLogFolderText), QStringLiteral("/var/log/kor"));
    // Only the user name and the server address were on the command line. For the others the call
    // has to set the flag as well as any text.
    for (const Flag flag : { CCommandLine::kServerAddressFlag, CCommandLine::kServerPortFlag,
             CCommandLine::kSessionFlag, CCommandLine::kMultiAllowedFlag, CCommandLine::kPasswordFlag,
             CCommandLine::kUserNameFlag, CCommandLine::kLockedOutFlag, CCommandLine::kServiceHostFlag,
             CCommandLine::kLogFolderFlag, CCommandLine::kLogRxToFileFlag, CCommandLine::kLogTxToWindowFlag })
        EXPECT_TRUE(options.IsSet(flag)) << flag;
    for (const Flag flag :
        { CCommandLine::kIconizedFlag, CCommandLine::kLogRxToWindowFlag, CCommandLine::kLogTxToFileFlag })
        EXPECT_FALSE(options.IsSet(flag)) << flag;

    // The lines are compared as a whole list, so an additional line, for instance one with the
    // password, would fail the test.
    const auto tokens = log.WithTitle(QStringLiteral("Unattended Tokens"));
    ASSERT_EQ(tokens.size(), 1U);
    EXPECT_EQ(tokens[0]->GetLines(),
        QStringList({ QStringLiteral("AuthSvr Addr ..: auth.example"), QStringLiteral("AuthSvr Port ..: 7001"),
            QStringLiteral("Service Host ..: Yes"), QStringLiteral("Session .......: Night Shift"),
            QStringLiteral("Username ......: svc@user") }));
}

// An empty value replaces the one from the command line instead of falling back to it: "alice" is
// gone, yet the user name flag stays set. The log folder flag stays clear.
TEST(CommandLineTest, EmptyUnattendedValuesStillCountAsGiven)
{
    test::LogCapture log;
    CCommandLine options;
    options.Parse(QStringLiteral("console -auto=/missing -usr=alice"));
    options.ApplyUnattendedOptions(CUnattendedOptions());
    EXPECT_TRUE(options.IsSet(CCommandLine::kUserNameFlag));
    EXPECT_EQ(options.GetText(CCommandLine::kUserNameText), QString());
    EXPECT_FALSE(options.IsSet(CCommandLine::kLogFolderFlag));
}

} // namespace command_line_test
} // namespace tw

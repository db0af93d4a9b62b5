/*
 * Checks how a desktop entry's text becomes an argument vector and which entries count as
 * runnable. Most tests start from Entry, a visible application without a TryExec, and change the
 * one field under test; the parser test instead feeds in a whole file's text. ExecArguments and
 * IsRunnableApplication are checked on the same broken commands, since an entry whose arguments
 * cannot be built must not count as runnable.
 */
#include "platform/filetypes/DesktopEntry.h"

#include <gtest/gtest.h>

#include <vector>

namespace desktop_entry_test {

using namespace tw::filetypes;

// Blanks, both kinds of quotes and a '$' are in the path, so splitting or unquoting it after the
// field code is replaced would change the result and fail the test.
const QString kPath = QStringLiteral("/tmp/it's a \"quoted\" $HOME folder/Tarnwell tmp.txt");

DesktopEntry Entry(const QString& exec)
{
    DesktopEntry entry;
    entry.file = QStringLiteral("/apps/viewer.desktop");
    entry.name = QStringLiteral("Viewer");
    entry.icon = QStringLiteral("viewer-icon");
    entry.exec = exec;
    entry.type = QStringLiteral("Application");
    return entry;
}

struct ExecCase {
    const char* name;
    const char* exec;
    std::vector<const char*> expected; // "<path>" stands for the file path
};

TEST(DesktopEntryTest, ExecBecomesAnArgumentVectorWithThePathAsOneArgument)
{
    const ExecCase cases[] = {
        { "file code", "viewer %f", { "viewer", "<path>" } },
        { "file list code", "viewer --new %F", { "viewer", "--new", "<path>" } },
        { "address code", "viewer %U", { "viewer", "<path>" } },
        { "no code appends", "viewer --view", { "viewer", "--view", "<path>" } },
        { "quoted program", R"("/opt/my viewer/bin" -a %u)", { "/opt/my viewer/bin", "-a", "<path>" } },
        { "escapes in quotes", R"(viewer "say \"hi\" \$x \\" %f)", { "viewer", "say \"hi\" $x \\", "<path>" } },
        { "embedded code", "viewer --file=%f", { "viewer", "--file=<path>" } },
        { "icon name and entry", "viewer %i %c %k %f",
            { "viewer", "--icon", "viewer-icon", "Viewer", "/apps/viewer.desktop", "<path>" } },
        { "deprecated codes vanish", "viewer %d %m 100%% %f", { "viewer", "100%", "<path>" } },
        { "a quoted percent sign", R"(viewer "at 100%%" %f)", { "viewer", "at 100%", "<path>" } },
        { "extra blanks", "  viewer    %f  ", { "viewer", "<path>" } },
    };
    for (const ExecCase& test : cases) {
        const auto arguments = ExecArguments(Entry(QString::fromUtf8(test.exec)), kPath);
        ASSERT_TRUE(arguments.isOk()) << test.name;
        QStringList expected;
        // The tables can't hold kPath as a plain C string, so its placeholder is replaced here,
        // also inside an argument: "--file=<path>" becomes "--file=" and the whole path.
        for (const char* argument : test.expected)
            expected << QString::fromUtf8(argument).replace(QStringLiteral("<path>"), kPath);
        EXPECT_EQ(*arguments, expected) << test.name;
    }
}

TEST(DesktopEntryTest, BrokenExecKeysFail)
{
    EXPECT_FALSE(SplitExec(QStringLiteral("viewer \"unclosed %f")).isOk());
    EXPECT_FALSE(SplitExec(QStringLiteral("   ")).isOk());
    // Here the split does give arguments, but the program's name is empty, which counts as an
    // empty command.
    EXPECT_FALSE(SplitExec(QStringLiteral("\"\" %f")).isOk());
    EXPECT_FALSE(IsRunnableApplication(Entry(QStringLiteral("viewer \"unclosed"))));
    // The path would reach the shell as words of its command text.
    EXPECT_FALSE(ExecArguments(Entry(QStringLiteral("sh -c \"viewer %f\"")), QStringLiteral("/a b")).isOk());
    EXPECT_FALSE(IsRunnableApplication(Entry(QStringLiteral("sh -c \"viewer %f\""))));
}

TEST(DesktopEntryTest, ParsesTheEntryGroupOnlyWithItsEscapes)
{
    // Backslashes are undone twice. The literal puts four into the text, the key's own escapes
    // leave two, and the double quotes of Exec leave one: "/opt/a\b/viewer". The translated name
    // and the Exec of the action group must not replace the values read before them.
    const auto entry = ParseDesktopEntry(QStringLiteral("/a.desktop"),
        QStringLiteral("# comment\n[Desktop Entry]\nType=Application\nName=My Viewer\nName[de]=Betrachter\n"
                       "Exec=\"/opt/a\\\\\\\\b/viewer\" --title=x\\sy %f\nIcon=v\n"
                       "[Desktop Action new]\nExec=other %f\n"));
    ASSERT_TRUE(entry.isOk());
    EXPECT_EQ(entry->name, QStringLiteral("My Viewer"));
    // The program in Exec need not exist: without a TryExec no file is looked for.
    EXPECT_TRUE(IsRunnableApplication(*entry));
    EXPECT_EQ(*ExecArguments(*entry, QStringLiteral("/f")),
        (QStringList { QStringLiteral("/opt/a\\b/viewer"), QStringLiteral("--title=x"), QStringLiteral("y"),
            QStringLiteral("/f") }))
        << "\\s is a blank before the split";

    EXPECT_FALSE(ParseDesktopEntry(QStringLiteral("/b.desktop"), QStringLiteral("[Other]\nExec=x\n")).isOk());
}

TEST(DesktopEntryTest, OnlyVisibleApplicationsWithTheirProgramRun)
{
    DesktopEntry entry = Entry(QStringLiteral("viewer %f"));
    EXPECT_TRUE(IsRunnableApplication(entry));
    entry.tryExec = QStringLiteral("/no/such/program");
    EXPECT_FALSE(IsRunnableApplication(entry));
    // A bare name is searched for on PATH, unlike the absolute path above.
    entry.tryExec = QStringLiteral("sh");
    EXPECT_TRUE(IsRunnableApplication(entry));
    entry.hidden = true;
    EXPECT_FALSE(IsRunnableApplication(entry));
    // Shown again, so that the type alone makes the last check fail.
    entry.hidden = false;
    entry.type = QStringLiteral("Link");
    EXPECT_FALSE(IsRunnableApplication(entry));
}

} // namespace desktop_entry_test

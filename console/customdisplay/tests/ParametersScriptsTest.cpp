/*
 * Checks how a parameters dialog's fields and values become Perl scripts and how the startup
 * script's output is read back. Helpers build fields and reduce them to their codes, so the tests
 * can compare plain lists. Codes and pages are settled first, then scripts are built and run by
 * real Perl, and last the printed directives change the fields, codes and values. Script lines are
 * compared as exact text, so spacing and escaping count.
 */
#include "console/customdisplay/ParametersScripts.h"

#include "console/scripts/PerlRun.h"
#include "console/scripts/tests/ScriptTestContext.h"
#include "testing/EnvironmentOverride.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tw::customdisplay {
namespace parameters_scripts_test {

using scripts::CInputField;

// Derives the title from the code, so Field("AA") is titled "Title AA", as the window block below
// expects. Arguments are read as Latin-1, so UTF-8 text has to be set on the field afterwards, as
// the Perl test does.
CInputField Field(const char* code, const char* page = "", const char* tag = "")
{
    CInputField field;
    field.SetCode(QString::fromLatin1(code));
    field.SetPage(QString::fromLatin1(page));
    field.SetTag(QString::fromLatin1(tag));
    field.SetTitle(QStringLiteral("Title ") + QString::fromLatin1(code));
    return field;
}

QStringList Codes(const std::vector<CInputField>& fields)
{
    QStringList codes;
    for (const CInputField& field : fields)
        codes << field.GetCode();
    return codes;
}

TEST(ParametersScripts, StarCodesTakeTheFreeCodesInTurn)
{
    // AA stands after the first star field and is still not handed out, so the codes in use must
    // be gathered from the whole list before one is assigned. The first "**" gets AB, and the
    // second gets AC because AB is then taken.
    std::vector<CInputField> fields { Field("**"), Field("AA"), Field("**"), Field("ZZ") };
    AssignFreeFieldCodes(fields);
    EXPECT_EQ(Codes(fields),
        (QStringList { QStringLiteral("AB"), QStringLiteral("AA"), QStringLiteral("AC"), QStringLiteral("ZZ") }));
    // With no other codes in use, index 0 gets AA and index 25 gets AZ; the next one carries into
    // the first letter and gives BA.
    std::vector<CInputField> many(27, Field("**"));
    AssignFreeFieldCodes(many);
    EXPECT_EQ(many[25].GetCode(), QStringLiteral("AZ"));
    EXPECT_EQ(many[26].GetCode(), QStringLiteral("BA"));
}

TEST(ParametersScripts, PagesInOrderOfFirstUseAndTheLocalAgentInAComment)
{
    // A repeated page keeps its first place, and the empty name counts as a page of its own.
    EXPECT_EQ(FieldPageNames({ Field("AA", "Main"), Field("AB", ""), Field("AC", "Main"), Field("AD", "More") }),
        (QStringList { QStringLiteral("Main"), QString(), QStringLiteral("More") }));
    EXPECT_EQ(FieldPageNames({ Field("AA"), Field("AB") }), QStringList { QString() });
    EXPECT_TRUE(AsksForLocalAgent({ QStringLiteral("print 1;"), QStringLiteral("# @{{LOCALHOST") }));
    EXPECT_FALSE(AsksForLocalAgent({ QStringLiteral("@{{LOCAL HOST") }));
}

TEST(ParametersScripts, TheHeaderLinesUpTheContext)
{
    scripts::test::ScriptTestContext t;
    t.inputs.authSvrAddress = QStringLiteral("auth.example.org");
    t.inputs.userName = QStringLiteral("J. \"Smith\"");
    // Names are padded to 20 characters, the length of USER_QUENRA_USERNAME. Values stand in Perl
    // double quotes, where a bare $ would start a variable and a bare quote would end the string,
    // so Disk $pace is written as Disk \$pace.
    EXPECT_EQ(ParametersScriptHeader(t.context, QStringLiteral("Disk $pace")),
        (QStringList { QStringLiteral("#"), QStringLiteral("#"), QStringLiteral("#   KOR User."), QStringLiteral("#"),
            QStringLiteral("my $AUTH_SVR_ADDRESS     = \"auth.example.org\";"),
            QStringLiteral("my $AUTH_SVR_PORT        = \"6210\";"),
            QStringLiteral("my $DISPLAY_TITLE        = \"Disk \\$pace\";"),
            QStringLiteral("my $KOR_RELEASE          = \"2.1234\";"),
            QStringLiteral("my $KOR_CLIENT_BUILD     = \"2.3 1234\";"),
            QStringLiteral("my $USER_NT_USERNAME     = \"jsmith\";"),
            QStringLiteral("my $USER_NT_COMPUTER     = \"CONSOLE1\";"),
            QStringLiteral("my $USER_QUENRA_USERNAME = \"J. \\\"Smith\\\"\";") }));
}

TEST(ParametersScripts, TheStartupScriptTellsValuesFieldsAndTagsEscaped)
{
    scripts::test::ScriptTestContext t;
    StartupScriptInput input;
    input.displayTitle = QStringLiteral("Disks");
    input.agents = { QStringLiteral("alpha"), QStringLiteral("beta") };
    input.codes = { QStringLiteral("AA"), QStringLiteral("A B") };
    input.values = { QStringLiteral("C:\\"), QStringLiteral("dropped") };
    CInputField field = Field("AA", "Main", "drive\"tag");
    field.SetListValues(QStringLiteral("C:\\D:"));
    input.fields = { field };
    input.script = { QStringLiteral("print \"$VALUE_AA\\n\";") };
    const QStringList lines = BuildStartupScript(t.context, input);

    const qsizetype current = lines.indexOf(QStringLiteral("#   Current values (Supplied / Registry) (2)"));
    // The header takes indexes 0 to 11, so this leaves room for at least one preamble line. A
    // missing title gives -1 and stops the test before the offsets below pick unrelated lines.
    ASSERT_GT(current, 12) << "after the header and the preamble";
    EXPECT_TRUE(lines.contains(QStringLiteral("my $USE_AUTH_SVR_PROXY   = \"1\";")));
    EXPECT_FALSE(lines.filter(QStringLiteral("$Auth_Svr_Address")).size() > 0) << "upper-case variables";
    // The "#" straight after VALUE_AA shows that the code "A B", whose space cannot stand in a
    // Perl name, left no line behind.
    EXPECT_EQ(lines.mid(current + 2, 3),
        (QStringList { QStringLiteral("my $CURRENT_AGENTS = \"alpha, beta\";"),
            QStringLiteral("my $VALUE_AA = \"C:\\\\\";"), QStringLiteral("#") }))
        << "a code that is no name part writes no variable";
    const qsizetype window = lines.indexOf(QStringLiteral("#   Window Definitions (1)"));
    ASSERT_GT(window, current);
    // Fields are numbered from 0 and unset members are written as empty strings. The "value" entry
    // is empty although AA has the current value C:\, which is told through $VALUE_AA.
    EXPECT_EQ(lines.mid(window + 2, 11),
        (QStringList { QStringLiteral("$WindowFields = 1;"), QStringLiteral("#"), QStringLiteral("%WindowField = ();"),
            QStringLiteral("#"), QStringLiteral("$WindowField{0}{\"code\"}           = \"AA\";"),
            QStringLiteral("$WindowField{0}{\"comment\"}        = \"\";"),
            QStringLiteral("$WindowField{0}{\"list of values\"} = \"C:\\\\D:\";"),
            QStringLiteral("$WindowField{0}{\"page\"}           = \"Main\";"),
            QStringLiteral("$WindowField{0}{\"title\"}          = \"Title AA\";"),
            QStringLiteral("$WindowField{0}{\"value\"}          = \"\";"), QStringLiteral("#") }));
    const qsizetype tags = lines.indexOf(QStringLiteral("#   Column codes by tag"));
    ASSERT_GT(tags, window);
    // Without a length, mid runs to the end of the list, so the caller's script must come last and
    // unescaped.
    EXPECT_EQ(lines.mid(tags + 2),
        (QStringList { QStringLiteral("my %CodesByTag = ();"),
            QStringLiteral("$CodesByTag{\"drive\\\"tag\"} = \"AA\";"), QStringLiteral("#"),
            QStringLiteral("print \"$VALUE_AA\\n\";") }));

    // Without window fields there is no field block.
    input.fields.clear();
    EXPECT_EQ(BuildStartupScript(t.context, input).filter(QStringLiteral("Window Definitions")).size(), 0);
}

TEST(ParametersScripts, HostileValuesReachRealPerlAsTheyWere)
{
    QTemporaryDir bin;
    QTemporaryDir temp;
    // A shell wrapper named QuenraPerl hands its arguments to the system's perl. Its folder goes
    // first in PATH so that it is found by that name, and the system folders stay so that perl
    // itself is found.
    QFile launcher(bin.filePath(QStringLiteral("QuenraPerl")));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\nexec perl \"$@\"\n");
    launcher.close();
    launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    testsupport::EnvironmentOverride environment;
    environment.set("PATH", (bin.path() + QStringLiteral(":/usr/bin:/bin")).toStdString());
    QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    scripts::test::ScriptTestContext t;
    t.inputs.tempFolder = temp.path();

    // Unescaped, the first quote would end the Perl string and the system call would run, @{[ 1 ]}
    // would turn into 1 and the backslash would vanish. The ü checks the encoding.
    const QString hostile = QStringLiteral("\"; system('echo owned'); my $x = \"@{[ 1 ]}\\ Zürich");
    StartupScriptInput input;
    input.displayTitle = hostile;
    input.agents = { hostile };
    input.codes = { QStringLiteral("AA") };
    input.values = { hostile };
    CInputField field = Field("AA", "", "");
    field.SetTag(hostile);
    field.SetTitle(hostile);
    input.fields = { field };
    // Five lines are printed: title, agents, AA's value, the field's title and the one key of
    // %CodesByTag. The output must therefore be the same text five times.
    input.script = { QStringLiteral("print \"$DISPLAY_TITLE\\n$CURRENT_AGENTS\\n$VALUE_AA\\n\";"),
        QStringLiteral("print \"$WindowField{0}{title}\\n\";"),
        QStringLiteral("print \"$_\\n\" for keys %CodesByTag;") };
    scripts::CPerlRun run(
        t.context, QStringLiteral("Startup"), QString(), BuildStartupScript(t.context, input), false, false);
    ASSERT_TRUE(run.Run(0));
    EXPECT_EQ(run.GetErrors(), QStringList());
    EXPECT_EQ(run.GetOutput(), QStringList(5, hostile));

    scripts::CPerlRun button(t.context, QStringLiteral("Button"), QString(),
        BuildButtonScript(
            t.context, hostile, { QStringLiteral("AB") }, { hostile }, { QStringLiteral("print \"$INPUT_AB\\n\";") }),
        false, false);
    ASSERT_TRUE(button.Run(0));
    EXPECT_EQ(button.GetOutput(), QStringList { hostile });
}

TEST(ParametersScripts, FieldDirectivesReadTwoLettersAnOperationAndTheValue)
{
    struct Case {
        const char* line;
        bool trim;
        std::optional<FieldDirective> read;
    };
    // Without trim only the trailing space survives, giving "value ". "AB\t!\t" is accepted with
    // an empty value because a tab follows the operation, whereas "AB :" ends right after it and
    // is refused.
    const QList<Case> cases = {
        { "AB : value ", true, FieldDirective { QStringLiteral("AB"), u':', QStringLiteral("value") } },
        { "AB : value ", false, FieldDirective { QStringLiteral("AB"), u':', QStringLiteral("value ") } },
        { "AB\t!\t", true, FieldDirective { QStringLiteral("AB"), u'!', QString() } },
        { "AB :", true, std::nullopt },
        { "A1 : x", true, std::nullopt },
        { "AB:: x", true, std::nullopt },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        const std::optional<FieldDirective> read = ReadFieldDirective(QString::fromLatin1(test.line), test.trim);
        ASSERT_EQ(read.has_value(), test.read.has_value());
        if (read) {
            EXPECT_EQ(read->code, test.read->code);
            EXPECT_EQ(read->operation, test.read->operation);
            EXPECT_EQ(read->value, test.read->value);
        }
    }
}

TEST(ParametersScripts, TheFirstPassChangesFieldsValuesAndTheDialog)
{
    std::vector<CInputField> fields { Field("AA"), Field("AB"), Field("AC") };
    // The two lists run in parallel: AA has "stored" and AC has "kept?", while AB starts without a
    // value.
    QStringList codes { QStringLiteral("AA"), QStringLiteral("AC") };
    QStringList values { QStringLiteral("stored"), QStringLiteral("kept?") };
    const StartupOutcome outcome = ApplyStartupOutput(
        { QStringLiteral("# AA ! comment"), QString(), QStringLiteral("@{{WINDOW_TITLE   Drives  "),
            QStringLiteral("@{{HEADER_OFF"), QStringLiteral("&& : OFF"), QStringLiteral("AB : preset "),
            QStringLiteral("AA ! "), QStringLiteral("AC - "), QStringLiteral("AB + three"),
            QStringLiteral("AC @ one\\two"), QStringLiteral("ZZ : nobody"), QStringLiteral("@{{LOAD_SERVERS  a,,b"),
            QStringLiteral("@{{LOCK_SERVERS"), QStringLiteral("@{{OK_OFF") },
        QStringLiteral("Disks"), false, fields, codes, values);
    EXPECT_EQ(outcome.caption, QStringLiteral("Disks (Drives)"));
    EXPECT_TRUE(outcome.headerOff);
    EXPECT_EQ(outcome.agents, (QStringList { QStringLiteral("a"), QString(), QStringLiteral("b") }));
    EXPECT_TRUE(outcome.lockAgents);
    EXPECT_TRUE(outcome.okOff);
    // Both stored pairs are gone after the pass, AA being disabled and AC hidden. ZZ adds nothing
    // because no field has that code.
    EXPECT_EQ(codes, QStringList { QStringLiteral("AB") }) << "only AB is preset";
    EXPECT_EQ(values, QStringList { QStringLiteral("preset") });
    EXPECT_FALSE(fields[0].IsEnabled());
    EXPECT_TRUE(fields[2].IsHidden());
    // "+" adds its entry behind a backslash, so the empty list becomes \three; "@" takes its text
    // as the whole list.
    EXPECT_EQ(fields[1].GetListValues(), QStringLiteral("\\three"));
    EXPECT_EQ(fields[2].GetListValues(), QStringLiteral("one\\two"));

    // Asking for the local agent keeps the agents as they are; an empty
    // agent list empties the selection; no display title, the text alone.
    const StartupOutcome local = ApplyStartupOutput(
        { QStringLiteral("@{{LOAD_SERVERS a"), QStringLiteral("@{{LOCK_SERVERS"), QStringLiteral("@{{WINDOW_TITLE x") },
        QString(), true, fields, codes, values);
    EXPECT_FALSE(local.agents.has_value());
    EXPECT_FALSE(local.lockAgents);
    EXPECT_EQ(local.caption, QStringLiteral("x"));
    // A null agents would not equal QStringList(), so this tells an empty list apart from no list
    // at all.
    EXPECT_EQ(ApplyStartupOutput({ QStringLiteral("@{{LOAD_SERVERS") }, QString(), false, fields, codes, values).agents,
        QStringList());
}

} // namespace parameters_scripts_test
} // namespace tw::customdisplay

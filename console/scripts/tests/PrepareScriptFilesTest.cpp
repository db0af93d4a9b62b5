/*
 * Checks the scripts that CPrepareScriptFiles builds for several platforms, by comparing their
 * lines with expected text and, for Perl and the Unix shells, by running them. A test loads script
 * bodies with Prepare or PrepareWindows, which starts afresh, then calls Add methods that insert
 * comment and assignment blocks, and reads the result through the getters. The fixture supplies
 * the user name, Perl flags and other inputs, and a test may change them between calls. Blocks are
 * inserted into scripts already loaded, so a Prepare has to come before the Add calls. The last
 * tests feed awkward values through the field kinds and expect them back unchanged.
 */
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/InputField.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace tw::scripts {
namespace {

using test::ScriptTestContext;

QStringList lines(std::initializer_list<const char*> texts)
{
    return test::Lines(texts);
}

// Googletest builds a new fixture for each test, so scripts and changed inputs do not carry over
// from one test to the next.
class PrepareScriptFilesTest : public ::testing::Test {
protected:
    // Has to stay declared above files: members are built in declaration order and destroyed in
    // reverse, so the context exists before files takes it and outlives it.
    ScriptTestContext t;
    CPrepareScriptFiles files { t.context };
};

TEST_F(PrepareScriptFilesTest, SealLinesWrapEachScriptInItsCommentForm)
{
    const QStringList body = lines({ "body" });
    // The first six arguments are the bodies for Windows, Unix, VMS, AS400, MVS and Tandem, in
    // that order; the next six are the matching seals. Many later calls leave most of them as {},
    // so the position alone tells which script is meant.
    files.Prepare(body, body, body, body, body, body, QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S"),
        QStringLiteral("S"), QStringLiteral("S"), QString());
    struct Row {
        const QStringList& script;
        const char* first;
        const char* last;
    };
    const Row rows[] = {
        { files.GetScriptWindows(), "# QUENRA-KOR-ProxySeal-v1-START-SEAL=S", "# QUENRA-KOR-ProxySeal-v1-END-SEAL" },
        { files.GetScriptVMS(), "$! QUENRA-KOR-ProxySeal-v1-START-SEAL=S", "$! QUENRA-KOR-ProxySeal-v1-END-SEAL" },
        { files.GetScriptAS400(), "/* QUENRA-KOR-ProxySeal-v1-START-SEAL=S */",
            "/* QUENRA-KOR-ProxySeal-v1-END-SEAL */" },
        { files.GetScriptMVS(), "/* QUENRA-KOR-ProxySeal-v1-START-SEAL=S */",
            "/* QUENRA-KOR-ProxySeal-v1-END-SEAL */" },
        { files.GetScriptTandem(), "body", "body" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.script.first(), QString::fromUtf8(row.first));
        EXPECT_EQ(row.script.last(), QString::fromUtf8(row.last));
    }
    EXPECT_EQ(files.GetScriptTandem().size(), 1);
    // One body line plus the start and end seal lines gives three.
    EXPECT_EQ(files.GetScriptWindows().size(), 3);
}

TEST_F(PrepareScriptFilesTest, FileNamesCarryTheUserTickAndAgentIndex)
{
    // The expected names are built as user name, tick in eight hex digits, file kind, then the
    // agent index passed to the getter. The VMS name also ends in the file version ;1.
    files.PrepareWindows(lines({ "print 1;" }), QString());
    QString name;
    EXPECT_EQ(files.GetScriptFile(name, 0), QStringLiteral("JSmithAdm_0012AB34_script_0.pl"));
    EXPECT_EQ(files.GetCommandFile(name, 0), QStringLiteral("JSmithAdm_0012AB34_command_0.bat"));
    EXPECT_EQ(files.GetVmsErrorsFile(name, 0), QStringLiteral("JSmithAdm_0012AB34_script_errors_0.log;1"));
    EXPECT_EQ(files.GetAs400ErrorsFile(name, 0), QStringLiteral("JSmithAdm_0012AB34_0.err"));
    EXPECT_EQ(files.GetUnixScriptFile(name, 3), QStringLiteral("JSmithAdm_0012AB34_script_3"));
    EXPECT_EQ(files.GetTandemOutputFile(name, 7), QStringLiteral("JSmithAdm_0012AB34_script_output_7.log"));

    // Twenty-five letters, longer than either limit below: the Windows name keeps 19 of them, up
    // to s, and the VMS name keeps 14, up to n.
    t.inputs.userName = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    files.PrepareWindows({}, QString());
    EXPECT_EQ(files.GetScriptFile(name, 1), QStringLiteral("abcdefghijklmnopqrs_0012AB34_script_1.pl"));
    EXPECT_EQ(files.GetVmsScriptFile(name, 1), QStringLiteral("abcdefghijklmn_0012AB34_script_1.com;1"));

    // Letters beyond U+FFFF count as one character each and stay whole.
    t.inputs.userName = QStringLiteral("Élan ßtraße-文字Z😀\U0002000B\U0002000Bxyzwvu");
    files.PrepareWindows({}, QString());
    // The space, the hyphen and the emoji are dropped before the cut. What is kept counts 4 + 6 +
    // 2 + 1 + 2 + 4 = 19 characters, though it takes 21 UTF-16 units, so a cut by QString length
    // would come out shorter.
    EXPECT_EQ(
        files.GetScriptFile(name, 1), QStringLiteral("Élanßtraße文字Z\U0002000B\U0002000Bxyzw_0012AB34_script_1.pl"));
    // The 14-character limit falls between the two wide letters: 13 characters stand before them,
    // so just the first one fits.
    EXPECT_EQ(files.GetVmsScriptFile(name, 1), QStringLiteral("Élanßtraße文字Z\U0002000B_0012AB34_script_1.com;1"));
}

TEST_F(PrepareScriptFilesTest, CommandFileRunsThePerlScriptWithOrWithoutFlags)
{
    files.PrepareWindows(lines({ "print 1;" }), QString());
    const QStringList plain = files.GetCommandFileLines(0);
    ASSERT_EQ(plain.size(), 18);
    // This heading line names the script without an agent index, unlike the command further down,
    // which runs script_0.pl.
    EXPECT_EQ(plain[2], QStringLiteral("ECHO DOS Command file to run the PERL script JSmithAdm_0012AB34_script.pl"));
    // The two spaces after QuenraPerl are the empty place of the flags. Both output streams go to
    // files that carry the same index as the script.
    EXPECT_EQ(plain[15],
        QStringLiteral("QuenraPerl  JSmithAdm_0012AB34_script_0.pl 1> JSmithAdm_0012AB34_script_output_0.txt 2> "
                       "JSmithAdm_0012AB34_script_errors_0.txt"));
    // The command is echoed just before it runs. The quotes around it keep the batch interpreter
    // from acting on the 1> and 2> in the echoed text.
    EXPECT_EQ(plain[14], QStringLiteral("ECHO \"") + plain[15] + QLatin1Char('"'));
    // Changed after PrepareWindows and still expected in the lines below, so the flags are read
    // when the command lines are built. The blanks around -w are trimmed.
    t.inputs.perlFlags = QStringLiteral("  -w  ");
    const QStringList flagged = files.GetCommandLines(2);
    // Flags add two lines to the plain 18, one of them at position 12, which moves the command
    // from position 15 to 17.
    ASSERT_EQ(flagged.size(), 20);
    EXPECT_EQ(flagged[12], QStringLiteral("ECHO The additional PERL flags are: -w"));
    EXPECT_TRUE(flagged[17].startsWith(QStringLiteral("QuenraPerl -w JSmithAdm_0012AB34_script_2.pl")));
}

TEST_F(PrepareScriptFilesTest, UnixInterpreterLinePerFlavour)
{
    // The third line offers another interpreter inside a comment. Its trailing blank must not
    // reach the chosen #! line.
    const QStringList unixLines = lines({ "#!/bin/sh", "echo", "# {{SHELL_LINUX #!/bin/bash ", "echo" });
    files.Prepare({}, unixLines, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    // The interpreter is chosen on each call from the flags passed in, so one prepared script
    // serves several flavours. 0x8000 takes the line from the SHELL_LINUX marker, while 0x4000 and
    // 0 keep the script's own first line.
    EXPECT_EQ(files.GetUnixScript(0x8000).first(), QStringLiteral("#!/bin/bash"));
    EXPECT_EQ(files.GetUnixScript(0x4000).first(), QStringLiteral("#!/bin/sh"));
    EXPECT_EQ(files.GetUnixScript(0).first(), QStringLiteral("#!/bin/sh"));
    // Here the #! line is gone and the script begins with its body.
    EXPECT_EQ(files.GetUnixScript(0x400000).first(), QStringLiteral("echo"));
    // With all bits set the value also contains 0x8000 and 0x400000, yet it must act like 0, so a
    // plain test of single bits would not be enough.
    EXPECT_EQ(files.GetUnixScript(0xFFFFFFFF).first(), QStringLiteral("#!/bin/sh"));
    // The marker line stays in the script as an ordinary comment, so all four lines are still
    // there.
    EXPECT_EQ(files.GetUnixScript(0).size(), 4);
}

TEST_F(PrepareScriptFilesTest, ClDeclarationsCutLongValuesAndNameWithinTenCharacters)
{
    // An empty value becomes one blank with LEN(1), so the declaration still has a value and a
    // length of at least 1. The -1 gives a name without a number at its end.
    EXPECT_EQ(CPrepareScriptFiles::BuildClDeclaration(QStringLiteral("INPUT_"), QStringLiteral("AB"), -1, QString()),
        QStringLiteral("DCL VAR(&INPUT_AB) TYPE(*CHAR) LEN(1) VALUE(' ')"));
    const QString thousand(1000, QLatin1Char('x'));
    // Of the 1000 characters 900 are kept and three dots are added, hence LEN(903).
    EXPECT_TRUE(CPrepareScriptFiles::BuildClDeclaration(QStringLiteral("INPUT_"), QStringLiteral("AB"), -1, thousand)
                    .contains(QStringLiteral("LEN(903)")));
    // STARTUP_AB is exactly ten characters and passes unchanged.
    EXPECT_EQ(
        CPrepareScriptFiles::As400Name(QStringLiteral("STARTUP_"), QStringLiteral("AB")), QStringLiteral("STARTUP_AB"));
    // AGENT_FILENAME_INP has 18 characters. The prefix is cut to its first seven, AGENT_F, and the
    // code stays whole, because the code is what tells INP, OUT and ERR apart.
    EXPECT_EQ(CPrepareScriptFiles::As400Name(QStringLiteral("AGENT_FILENAME_"), QStringLiteral("INP")),
        QStringLiteral("AGENT_FINP"));
    // A doubled quote standing across the 900th character moves the cut one earlier.
    const QString quoteAtCut = QString(899, QLatin1Char('x')) + QStringLiteral("''") + QStringLiteral("yy");
    // The value is passed with its quote already doubled, as characters 900 and 901. A cut after
    // 900 would leave a single quote that ends VALUE too soon, so 899 characters and three dots
    // remain, which gives 902.
    const QString declared
        = CPrepareScriptFiles::BuildClDeclaration(QStringLiteral("INPUT_"), QStringLiteral("AB"), -1, quoteAtCut);
    EXPECT_TRUE(declared.contains(QStringLiteral("LEN(902)"))) << declared.toStdString();
    EXPECT_TRUE(declared.endsWith(QStringLiteral("x...')")));
}

TEST_F(PrepareScriptFilesTest, LongDclValuesArePiecedWithoutSplittingDoubledQuotes)
{
    files.Prepare({}, {}, lines({ "$ exit" }), {}, {}, {}, {}, {}, {}, {}, {}, {});
    // A DCL value is spread over several symbols. 500 characters become 220 in INPUT_AA, 220 in
    // INPUT_AA_1 and the last 60 in INPUT_AA_2.
    files.AddInputFields({ QStringLiteral("AA") }, {}, { QString(500, QLatin1Char('v')) });
    const QStringList& vms = files.GetScriptVMS();
    const auto first = vms.indexOf(QRegularExpression(QStringLiteral("^\\$ INPUT_AA == .*")));
    // Stops the test when the line is missing, since the checks below use the position as an
    // index.
    ASSERT_GE(first, 0);
    EXPECT_EQ(vms[first].size(), QStringLiteral("$ INPUT_AA == \"\"").size() + 220);
    EXPECT_TRUE(vms[first + 1].startsWith(QStringLiteral("$ INPUT_AA_1 == \"")));
    EXPECT_EQ(vms[first + 2], QStringLiteral("$ INPUT_AA_2 == \"%1\"").arg(QString(60, QLatin1Char('v'))));

    files.Prepare({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    // Doubling the quote gives 219 v's, two quotes and a z. A cut at 220 would part the two
    // quotes, so the first piece ends at 219 and the pair moves whole into the next symbol.
    files.AddInputFields({ QStringLiteral("AB") }, {}, { QString(219, QLatin1Char('v')) + QStringLiteral("\"z") });
    const QStringList& cut = files.GetScriptVMS();
    const auto at = cut.indexOf(QRegularExpression(QStringLiteral("^\\$ INPUT_AB == .*")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(cut[at], QStringLiteral("$ INPUT_AB == \"%1\"").arg(QString(219, QLatin1Char('v'))));
    EXPECT_EQ(cut[at + 1], QStringLiteral("$ INPUT_AB_1 == \"\"\"z\""));

    files.Prepare({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    // A selected entry already has its own number in the name, so the piece number follows it:
    // SEL_AA_0_1 is the second piece of entry 0. It holds 260 of the 500 characters, so the piece
    // length here is not the 220 of the input fields.
    files.AddSelectedEntries({ QStringLiteral("AA") }, { QString(500, QLatin1Char('w')) });
    const QStringList& entry = files.GetScriptVMS();
    const auto row = entry.indexOf(QRegularExpression(QStringLiteral("^\\$ SEL_AA_0 == .*")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(entry[row + 1], QStringLiteral("$ SEL_AA_0_1 == \"%1\"").arg(QString(260, QLatin1Char('w'))));
}

TEST_F(PrepareScriptFilesTest, AFieldCodeWithAPercentSignKeepsTheValueInItsQuotes)
{
    // QString::arg replaces the lowest numbered marker in the text. If the name went in first and
    // the value in a second call, the %1 inside the name would be replaced by the value, and the
    // value would be missing from its quotes.
    const QString code = QStringLiteral("%1");
    files.Prepare({}, {}, lines({ "$ exit" }), lines({ "    PGM" }), {}, {}, {}, {}, {}, {}, {}, {});
    const QString value(230, QLatin1Char('v'));
    files.AddInputFields({ code }, {}, { value });
    EXPECT_TRUE(files.GetScriptAS400().contains(
        QStringLiteral("    DCL VAR(&INPUT_%1) TYPE(*CHAR) LEN(230) VALUE('") + value + QStringLiteral("')")));
    // 230 characters leave ten for the second DCL symbol, while the CL declaration above holds all
    // 230 in one piece.
    EXPECT_TRUE(files.GetScriptVMS().contains(QStringLiteral("$ INPUT_%1_1 == \"vvvvvvvvvv\"")));

    files.Prepare(
        {}, lines({ "#!/bin/sh" }), lines({ "$ exit" }), lines({ "    PGM" }), {}, {}, {}, {}, {}, {}, {}, {});
    // For a code that is also named in the second argument the value is a list with one item per
    // line. The plain variable then holds the number of items, here 2, and the items are numbered
    // from 0, so b is item 1.
    files.AddInputFieldsWithLists({ code }, { code }, {}, { QStringLiteral("a\nb") });
    for (const QString& line : { QStringLiteral("INPUT_%1=2"), QStringLiteral("INPUT_%1_1=\"b\"") })
        EXPECT_TRUE(files.GetUnixScript(0).contains(line)) << line.toStdString();
    for (const QString& line : { QStringLiteral("$ INPUT_%1 == 2"), QStringLiteral("$ INPUT_%1_1 == \"b\"") })
        EXPECT_TRUE(files.GetScriptVMS().contains(line)) << line.toStdString();
    EXPECT_TRUE(
        files.GetScriptAS400().contains(QStringLiteral("    DCL VAR(&INPUT_%1_1) TYPE(*CHAR) LEN(1) VALUE('b')")));

    files.Prepare({}, lines({ "#!/bin/sh" }), {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    files.AddSelectedEntries({ code }, { QStringLiteral("x") });
    EXPECT_TRUE(files.GetUnixScript(0).contains(QStringLiteral("SEL_%1_0=\"x\"")));
}

TEST_F(PrepareScriptFilesTest, FieldBlocksStayBelowTheInterpreterAndAfterThePgmLine)
{
    // The body holds a {{INPUT_AB}} marker but none for XYZ, so one run covers both ways a value
    // reaches a CL program: put straight into the text, or declared as a variable.
    const QStringList as400 = lines({ "/* head */", "    PGM", "    CALL X PARM('{{INPUT_AB}}')", "    ENDPGM" });
    const QStringList vms = lines({ "$ set noverify", "$ set noon", "$ write sys$output \"x\"" });
    files.Prepare({}, lines({ "#!/bin/ksh -ph", "echo" }), vms, as400, {}, {}, {}, {}, {}, {}, {}, {});
    files.AddInputFields({ QStringLiteral("AB"), QStringLiteral("XYZ") },
        { QStringLiteral("First"), QStringLiteral("Second") }, { QStringLiteral("O'Neil"), QStringLiteral("v") });
    files.AddStartupFields({ QStringLiteral("AB") }, {}, { QString() });
    // The system looks for #! on the very first line of a file, so blocks must go below it.
    EXPECT_EQ(files.GetUnixScript(0).first(), QStringLiteral("#!/bin/ksh -ph"));
    EXPECT_EQ(files.GetScriptVMS()[0], QStringLiteral("$ set noverify"));
    EXPECT_EQ(files.GetScriptVMS()[1], QStringLiteral("$ set noon"));
    const QStringList& cl = files.GetScriptAS400();
    // The block starts directly after PGM, as CL wants declarations ahead of the other commands.
    // It takes over the indentation of the PGM line, here four blanks.
    EXPECT_EQ(cl[2], QStringLiteral("    /**/"));
    // The marker stands inside a quoted CL string, so the quote in O'Neil has to be doubled there
    // too. A comment in place of the declaration tells where the value went.
    EXPECT_TRUE(cl.contains(QStringLiteral("    CALL X PARM('O''Neil')")));
    EXPECT_TRUE(cl.contains(QStringLiteral("    /*  INPUT_AB substituted directly into script */")));
    EXPECT_TRUE(cl.contains(QStringLiteral("    DCL VAR(&INPUT_XYZ) TYPE(*CHAR) LEN(1) VALUE('v')")));
    EXPECT_TRUE(cl.contains(QStringLiteral("    DCL VAR(&STARTUP_AB) TYPE(*CHAR) LEN(1) VALUE(' ')")));
    // The dots fill up the space after the code so that the colons line up: three after AB, two
    // after XYZ.
    EXPECT_TRUE(files.GetScriptWindows().contains(QStringLiteral("#   Field AB ...: \"First\"")));
    EXPECT_TRUE(files.GetScriptWindows().contains(QStringLiteral("#   Field XYZ ..: \"Second\"")));
    // The later block stands on top.
    EXPECT_LT(files.GetScriptWindows().indexOf(QStringLiteral("#   Startup Fields")),
        files.GetScriptWindows().indexOf(QStringLiteral("#   Input Fields")));
}

TEST_F(PrepareScriptFilesTest, TheInputFieldsKeepTheirPerlLinesUntilTheNextPrepare)
{
    files.PrepareWindows(lines({ "print 1;" }), QString());
    EXPECT_TRUE(files.GetPerlInputFields().isEmpty());
    files.AddInputFields({ QStringLiteral("SV") }, { QStringLiteral("Agents") }, { QStringLiteral("web1") });
    files.AddStartupFields({ QStringLiteral("AA") }, {}, { QStringLiteral("x") });
    const QStringList& copy = files.GetPerlInputFields();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(copy.contains(QStringLiteral("my $INPUT_SV = \"web1\";")));
    EXPECT_EQ(copy.filter(QStringLiteral("STARTUP_")).size(), 0) << "only the input fields";
    const QStringList& windows = files.GetScriptWindows();
    // The search begins five lines above the Input Fields heading, so block lines standing before
    // the heading are still found. A search from the top could stop at an equal line in the
    // startup block, which stands higher.
    const qsizetype at = windows.indexOf(copy.first(), windows.indexOf(QStringLiteral("#   Input Fields")) - 5);
    EXPECT_EQ(windows.mid(at, copy.size()), copy) << "the lines the Windows script holds";
    files.PrepareWindows(lines({ "print 1;" }), QString());
    EXPECT_TRUE(files.GetPerlInputFields().isEmpty());
}

// Runs the same prepared scripts through 200 agents, as they would be reused for one agent after
// another. The blocks must be replaced each time and not pile up.
TEST_F(PrepareScriptFilesTest, ClientInformationGivesEachAgentItsOwnIndexAndOnePreamble)
{
    t.inputs.userName = QStringLiteral("Ops.Admin");
    const QStringList unixLines = lines({ "#!/bin/sh", "echo" });
    files.Prepare(lines({ "print 1;" }), unixLines, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    // The capture holds the index alone, eight and four hex digits, so that it can be collected in
    // a set.
    const QRegularExpression index(QStringLiteral("^my \\$CLIENT_MESSAGE_IDX = \"([0-9A-F]{8}-[0-9A-F]{4})\";$"));
    QSet<QString> seen;
    for (unsigned agent = 0; agent < 200; ++agent) {
        files.AddClientInfoBlock(agent);
        files.AddServerInfoBlock(QStringLiteral("agent%1").arg(agent));
        const QStringList& windows = files.GetScriptWindows();
        ASSERT_EQ(windows.filter(QStringLiteral("Initialise Authorization Server")).size(), 1);
        ASSERT_EQ(windows.filter(QStringLiteral("{{CLIENT_INFO_BLOCK")).size(), 1);
        ASSERT_EQ(windows.filter(QStringLiteral("$SERVER_NAME = \"agent%1\";").arg(agent)).size(), 1);
        for (const QString& line : windows) {
            const auto match = index.match(line);
            if (match.hasMatch())
                seen.insert(match.captured(1));
        }
        // The set must grow by exactly one per agent. It would fall behind if an index came twice
        // or if no line matched the pattern.
        ASSERT_EQ(seen.size(), int(agent) + 1);
    }
    const QStringList& windows = files.GetScriptWindows();
    // The directory takes the part of Ops.Admin before the dot, in lower case, behind user_.
    EXPECT_TRUE(windows.contains(QStringLiteral("my $CLIENT_USER_DIR    = \"user_ops\";")));
    EXPECT_TRUE(windows.contains(QStringLiteral("my $CLIENT_BUILD       = \"2.3 1234\";")));
    EXPECT_TRUE(windows.contains(QStringLiteral("my $CLIENT_DATE_TIME   = \"5-MAR-2026 07:08:09\";")));
    EXPECT_TRUE(windows.contains(QStringLiteral("my $AUTH_SVR_ADDRESS     = \"auth.example.org\";")));
    EXPECT_EQ(files.GetUnixScript(0).first(), QStringLiteral("#!/bin/sh"));
    // The AS400 body was empty and still receives the block. LEN(8) is the length of user_ops, and
    // the variable name is shortened to the ten characters CL allows.
    EXPECT_TRUE(
        files.GetScriptAS400().contains(QStringLiteral("DCL VAR(&CL_USR_DIR) TYPE(*CHAR) LEN(8) VALUE('user_ops')")));
}

// Agent titles that hold a marker's text: each refresh still replaces the
// whole blocks and nothing else, in every script.
TEST_F(PrepareScriptFilesTest, TitlesHoldingMarkerTextsLeaveTheBlocksWhole)
{
    files.Prepare(lines({ "print 1;" }), lines({ "#!/bin/sh", "echo" }), lines({ "$ exit" }), lines({ "PGM" }),
        lines({ "SAY" }), lines({ "echo" }), {}, {}, {}, {}, {}, {});
    // The second refresh is as every later one (the first writes lines
    // outside the markers that stay).
    for (int refresh = 0; refresh < 2; ++refresh) {
        files.AddClientInfoBlock(0);
        files.AddServerInfoBlock(QStringLiteral("agent"));
    }
    // The array holds the lists by value, so a snapshot keeps its lines while later refreshes
    // change the scripts.
    const auto scripts = [this] {
        return std::array { files.GetScriptWindows(), files.GetUnixScript(0), files.GetScriptVMS(),
            files.GetScriptAS400(), files.GetScriptMVS(), files.GetScriptTandem() };
    };
    const auto first = scripts();
    // A title is tested twice: when it is written, and when the next refresh must find the real
    // end of the block that holds it. Plain agent stands last so that the refresh after the final
    // marker title is checked as well, and so that the scripts return to their first state.
    const char* const titles[] = { "a{{CLIENT_INFO_BLOCK", "b}}SERVER_INFO_BLOCK", "c{{SERVER_INFO_BLOCK",
        "d}}CLIENT_INFO_BLOCK", "# }}SERVER_INFO_BLOCK", "agent" };
    for (const char* title : titles) {
        files.AddClientInfoBlock(0);
        files.AddServerInfoBlock(QString::fromUtf8(title));
        const auto now = scripts();
        for (std::size_t s = 0; s < now.size(); ++s) {
            // If a search took the title for a marker, it would remove too little or too much, and
            // the line count would differ from the first snapshot.
            ASSERT_EQ(now[s].size(), first[s].size()) << title << " in script " << s;
            EXPECT_EQ(now[s].filter(QString::fromUtf8(title)).size(), 1) << title << " in script " << s;
        }
    }
    // Back to the first title, every line is the first call's but the message index.
    const auto last = scripts();
    for (std::size_t s = 0; s < last.size(); ++s) {
        for (qsizetype i = 0; i < last[s].size(); ++i) {
            const QString& line = last[s][i];
            // The message index is new on each call, so its lines are left out of the comparison.
            // The second spelling covers the shorter name.
            if (!line.contains(QStringLiteral("MESSAGE_IDX")) && !line.contains(QStringLiteral("MSG_IDX"))) {
                EXPECT_EQ(line, first[s][i]) << "script " << s << " line " << i;
            }
        }
    }
}

TEST_F(PrepareScriptFilesTest, PrefixVariablesTakeOnlyVariableNamesAndFillAnEmptyPairInPlace)
{
    const QStringList unixLines
        = lines({ "#!/bin/sh", "a", "b", "c", "# {{PREFIX_VARS_BLOCK", "# }}PREFIX_VARS_BLOCK", "z" });
    // The empty marker pair at positions 4 and 5 is filled where it stands. The block grows to
    // five lines, 4 to 8, so z moves from position 6 to 9.
    files.Prepare({}, unixLines, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    // The second name holds characters that a shell would read as a command, and the third starts
    // with a digit. Both entries must disappear together with their values.
    files.AddPrefixVarsBlock({ QStringLiteral("GOOD_1"), QStringLiteral("bad;rm -rf"), QStringLiteral("1BAD") },
        { QStringLiteral("v$1"), QStringLiteral("x"), QStringLiteral("y") });
    const QStringList& script = files.GetUnixScript(0);
    EXPECT_EQ(script[4], QStringLiteral("#   {{PREFIX_VARS_BLOCK"));
    // The dollar sign is escaped, so the shell keeps the text v$1 and does not insert its first
    // argument.
    EXPECT_EQ(script[6], QStringLiteral("GOOD_1=\"v\\$1\""));
    EXPECT_EQ(script[8], QStringLiteral("#   }}PREFIX_VARS_BLOCK"));
    EXPECT_EQ(script[9], QStringLiteral("z"));
    EXPECT_TRUE(script.filter(QStringLiteral("BAD")).isEmpty());
    EXPECT_TRUE(script.filter(QStringLiteral("rm -rf")).isEmpty());
}

TEST_F(PrepareScriptFilesTest, PrefixAndSuffixInformationReplaceTheirOldBlocks)
{
    files.Prepare(lines({ "print 1;" }), {}, lines({ "$ exit" }), lines({ "PGM" }), {}, {}, {}, {}, {}, {}, {}, {});
    files.AddPrefixInfoBlock(lines({ "# note", "text" }));
    files.AddPrefixInfoBlock(lines({ "# again" }));
    files.AddSuffixInfoBlock(lines({ "tail" }));
    EXPECT_EQ(files.GetScriptWindows().filter(QStringLiteral("{{PREFIX_INFO_BLOCK")).size(), 1);
    EXPECT_TRUE(files.GetScriptVMS().contains(QStringLiteral("$! again")));
    EXPECT_TRUE(files.GetScriptAS400().contains(QStringLiteral("/* again*/")));
    EXPECT_EQ(files.GetScriptWindows().last(), QStringLiteral("#   }}SUFFIX_INFO_BLOCK"));
    // An empty list removes the block with its markers, and the body line is last again.
    files.AddSuffixInfoBlock({});
    EXPECT_EQ(files.GetScriptWindows().last(), QStringLiteral("print 1;"));
}

TEST_F(PrepareScriptFilesTest, PasswordFieldsAreMaskedInEveryShownCopy)
{
    files.Prepare(lines({ "print 1;" }), lines({ "echo" }), lines({ "$ exit" }), lines({ "PGM" }), {}, {}, {}, {}, {},
        {}, {}, {});
    CInputField password;
    password.SetCode(QStringLiteral("PW"));
    // Only this field gets a type. The second one keeps the default and must stay readable, which
    // shows that masking is limited to the chosen field.
    password.SetType(16);
    // The quote and the dollar sign are written differently in the scripts, so the mask must
    // recognise the value in its escaped forms and not just as it was entered.
    password.SetValue(QStringLiteral("s3cr\"t$"));
    CInputField name;
    name.SetCode(QStringLiteral("NM"));
    name.SetValue(QStringLiteral("visible"));
    files.AddInputFields({ password, name });
    const SecretMask& mask = files.GetSecretMask();
    for (const QStringList* script :
        { &files.GetScriptWindows(), &files.GetScriptVMS(), &files.GetScriptAS400(), &files.GetScriptMVS() }) {
        const QStringList shown = mask.Apply(*script);
        EXPECT_TRUE(shown.filter(QStringLiteral("s3cr")).isEmpty());
        EXPECT_FALSE(shown.filter(QStringLiteral("********")).isEmpty());
        EXPECT_FALSE(shown.filter(QStringLiteral("visible")).isEmpty());
    }
    // The value has seven characters and the mask eight stars, so the stars do not give away its
    // length.
    EXPECT_TRUE(mask.Apply(files.GetUnixScript(0)).contains(QStringLiteral("INPUT_PW=\"********\"")));
    // The script itself keeps the value for the agent.
    EXPECT_TRUE(files.GetScriptWindows().contains(QStringLiteral("my $INPUT_PW = \"s3cr\\\"t\\$\";")));
}

// Values that try to break out of their quotes, in every field kind, come back
// exactly when the real interpreters run the prepared scripts.
class HostileValuesTest : public PrepareScriptFilesTest {
protected:
    // The tests pick these values by position, so new ones belong at the end. Among them are a
    // closing quote, variables, a Perl block that would call die, command substitution, and a last
    // backslash that would escape the quote after it.
    const QStringList hostile = lines({ "He said \"hi\"", "$HOME and ${PATH}", "@ARGV @{[ die ]}", "`id` $(id)",
        "back\\slash\\", "100% sure!", "Zürich € 𝄞", "@{{NOSUB x'y", "'single' \\\"mixed\\$" });

    // Gives one code per value, AA to AI for the nine values. The letter is counted up from A, so
    // this works for at most 26 values.
    QStringList codes() const
    {
        QStringList out;
        for (qsizetype i = 0; i < hostile.size(); ++i)
            out.append(QStringLiteral("A%1").arg(QChar(char16_t(u'A' + i))));
        return out;
    }

    // The added blocks go above the body, so the print lines passed in as the body run after the
    // assignments. The client block has no printed values; it is there to show that it runs
    // without messages.
    void prepareAll(const QStringList& windows, const QStringList& unixLines)
    {
        files.Prepare(windows, unixLines, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
        files.AddInputFields(codes(), {}, hostile);
        files.AddStartupFields(codes(), {}, hostile);
        files.AddOptionalFields(codes(), hostile);
        files.AddEntryFields(codes(), {}, hostile);
        files.AddSelectedEntries(codes(), hostile);
        files.AddAgentDefinition(hostile[0], hostile[1], hostile[2], hostile[3], hostile[4]);
        files.AddAgentFilenames(hostile[6], hostile[7], hostile[8]);
        files.AddPrefixVarsBlock({ QStringLiteral("PV") }, { hostile[5] });
        files.AddClientInfoBlock(1);
    }

    // Must list the values in the order in which variables() lists the names: five blocks of nine,
    // then five agent values, three file names and the prefix variable, 54 in all.
    QStringList expected() const
    {
        QStringList out;
        for (int block = 0; block < 5; ++block)
            out += hostile;
        out += hostile.mid(0, 5);
        out += hostile.mid(6, 3);
        out.append(hostile[5]);
        return out;
    }

    // Each form is a print statement with %1 in place of the variable name, and the caller leaves
    // the unused form empty. The order has to match expected(), since the outputs are compared as
    // one text.
    QStringList variables(const char* windowsForm, const char* unixForm, bool windows) const
    {
        QStringList out;
        const char* form = windows ? windowsForm : unixForm;
        for (const char* prefix : { "INPUT_", "STARTUP_", "CHECKED_", "ENTRY_" })
            for (const QString& code : codes())
                out.append(QString::fromUtf8(form).arg(QString::fromUtf8(prefix) + code));
        // Each code has one selected entry here, so its number is 0.
        for (const QString& code : codes())
            out.append(QString::fromUtf8(form).arg(QStringLiteral("SEL_") + code + QStringLiteral("_0")));
        for (const char* code : { "NAME", "DESC", "ADDR", "PORT", "CNTX" })
            out.append(QString::fromUtf8(form).arg(QStringLiteral("AGENT_DEF_") + QString::fromUtf8(code)));
        for (const char* code : { "INP", "OUT", "ERR" })
            out.append(QString::fromUtf8(form).arg(QStringLiteral("AGENT_FILENAME_") + QString::fromUtf8(code)));
        out.append(QString::fromUtf8(form).arg(QStringLiteral("PV")));
        return out;
    }

    // Writes the script to a temporary folder that is deleted on return, which is why the process
    // has to finish within this call. Text goes out and comes back as UTF-8.
    QString run(const QString& program, const QStringList& script, const QStringList& arguments = {})
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("script"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
        // Closing writes out buffered data, so the interpreter finds the complete script.
        file.close();
        QProcess process;
        process.start(program, arguments + QStringList { path });
        EXPECT_TRUE(process.waitForFinished(20000));
        // Any message counts as a failure, so with perl -w a mere warning about a prepared line is
        // enough to fail.
        EXPECT_EQ(process.readAllStandardError(), QByteArray());
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(HostileValuesTest, PerlPrintsEveryValueBackExactly)
{
    QStringList body;
    // The brackets show where a value starts and ends, so lost or added blanks become visible.
    for (const QString& variable : variables("print \"[$%1]\\n\";", "", true))
        body.append(variable);
    prepareAll(body, {});
    const QString output = run(QStringLiteral("perl"), files.GetScriptWindows(), { QStringLiteral("-w") });
    QStringList wanted;
    for (const QString& value : expected())
        wanted.append(QLatin1Char('[') + value + QLatin1Char(']'));
    EXPECT_EQ(output, wanted.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST_F(HostileValuesTest, DashAndBashPrintEveryValueBackExactly)
{
    // The script needs its #! line so that the blocks have a line to go below. The shell is
    // started by name in run(), so the line is only a comment there.
    QStringList body { QStringLiteral("#!/bin/sh") };
    // The value is an argument to %s and not part of the format, so its backslashes and percent
    // signs are printed as they are.
    for (const QString& variable : variables("", "printf '[%s]\\n' \"$%1\"", false))
        body.append(variable);
    prepareAll({}, body);
    QStringList wanted;
    for (const QString& value : expected())
        wanted.append(QLatin1Char('[') + value + QLatin1Char(']'));
    for (const char* shell : { "dash", "bash" })
        EXPECT_EQ(
            run(QString::fromUtf8(shell), files.GetUnixScript(0)), wanted.join(QLatin1Char('\n')) + QLatin1Char('\n'))
            << shell;
}

// These languages are not run here, so the exact lines are compared.
TEST_F(HostileValuesTest, DclClMvsAndTandemLinesMatchTheirGoldenTexts)
{
    files.Prepare(
        {}, {}, lines({ "$ exit" }), lines({ "PGM" }), lines({ "//" }), lines({ "x" }), {}, {}, {}, {}, {}, {});
    files.AddInputFields({ QStringLiteral("AA"), QStringLiteral("AB"), QStringLiteral("AC") }, {},
        { hostile[0], hostile[7], hostile[8] });
    const QStringList& vms = files.GetScriptVMS();
    EXPECT_TRUE(vms.contains(QStringLiteral("$ INPUT_AA == \"He said \"\"hi\"\"\"")));
    // DCL doubles the double quote and leaves single quotes, backslashes and dollar signs as they
    // are.
    EXPECT_TRUE(vms.contains(QStringLiteral("$ INPUT_AC == \"'single' \\\"\"mixed\\$\"")));
    const QStringList& cl = files.GetScriptAS400();
    EXPECT_TRUE(cl.contains(QStringLiteral("DCL VAR(&INPUT_AA) TYPE(*CHAR) LEN(12) VALUE('He said \"hi\"')")));
    // In CL the @{{NOSUB start is taken off and the rest goes in as it stands, with LEN(3) for
    // x'y. The Tandem line below keeps the start as part of the value.
    EXPECT_TRUE(cl.contains(QStringLiteral("DCL VAR(&INPUT_AB) TYPE(*CHAR) LEN(3) VALUE('x'y')")));
    // LEN counts the text after doubling: the value has 18 characters and two single quotes are
    // doubled, which makes 20.
    EXPECT_TRUE(cl.contains(QStringLiteral("DCL VAR(&INPUT_AC) TYPE(*CHAR) LEN(20) VALUE('''single'' \\\"mixed\\$')")));
    EXPECT_TRUE(files.GetScriptMVS().contains(QStringLiteral("INPUT_AA=\"He said \"hi\"\"")));
    EXPECT_TRUE(files.GetScriptTandem().contains(QStringLiteral("INPUT_AB=\"@{{NOSUB x'y\"")));
}

} // namespace
} // namespace tw::scripts

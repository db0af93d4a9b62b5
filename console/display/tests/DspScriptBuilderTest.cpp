// The display's console-side scripts: the lines in their order, the agent
// variables and connected agents, the reply after "__END__", and real perl
// over hostile names.

#include "console/display/DspScriptBuilder.h"

#include "console/customdisplay/CusDspDef.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/tests/PerlCheck.h"
#include "console/scripts/AuthSvrPerlPreamble.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_script_builder_test {

using test::Lines;

// Holds one display definition and one script context for each test. Tests adjust these members
// and then build a script, which is compared line by line or run through Perl.
class DspScriptBuilderTest : public ::testing::Test {
protected:
    DspScriptBuilderTest()
    {
        m_definition.SetTitle(QStringLiteral("Disks"));
        m_definition.SetPreScript(Lines({ "print \"pre\\n\";" }));
        // The builder only defines LoadInputArray; the display's own script has to call it before
        // it can use @input_array.
        m_definition.SetPostScript(Lines({ "LoadInputArray();", "print \"$_\\n\" for @input_array;" }));
    }

    // The facts refer to m_definition and do not copy it: the hostile-name test sets its scripts
    // after calling this and still expects them in the output. The fixture's definition therefore
    // has to outlive the facts.
    DspScriptFacts Facts() const
    {
        DspScriptFacts facts { m_definition, 0, 0, {}, {} };
        facts.loopCounter = 0;
        facts.windowIndex = 7;
        facts.inputFields = Lines({ "#++", "my $INPUT_SV = \"srv1, srv2\";", "#--" });
        // Covers each form of variable entry. "A=B=C" splits at the first equals sign into A and
        // "B=C", "E=" gives an empty value, and "plain" and "=x" yield no variable. The second
        // agent is not connected.
        facts.agents = { { QStringLiteral("srv1"), true, Lines({ "A=B=C", "plain", "=x", "E=" }) },
            { QStringLiteral("srv2"), false, {} } };
        return facts;
    }

    // Taken from the real preamble function, so these tests check where it stands in the script
    // without repeating its text.
    QStringList Preamble() const
    {
        QStringList lines;
        scripts::AddAuthSvrPerlPreamble(m_t.context, lines, false, false);
        return lines;
    }

    // Supplies the server and user values written into the scripts; its user name becomes
    // $USER_QUENRA_USERNAME.
    scripts::test::ScriptTestContext m_t;
    customdisplay::CCusDspDef m_definition;
};

// Comparing the whole list makes the order part of the check. The display's own script comes last
// because the variables it uses must be declared before it.
TEST_F(DspScriptBuilderTest, PreProcessingHasItsLinesInOrder)
{
    const QStringList script
        = BuildPreProcessingScript(m_t.context, Facts(), QStringLiteral("/opt/tarnwell/bin/"), true, {});
    // Slashes are written as "\/", which a double-quoted Perl string reads back as plain "/".
    QStringList expected = Lines({ "#++", "my $INPUT_SV = \"srv1, srv2\";", "#--", "#", "my $LOOP_COUNTER = \"0\";",
        "#", "#", "#   KOR User.", "#", "my $AUTH_SVR_ADDRESS     = \"auth.example.org\";",
        "my $AUTH_SVR_PORT        = \"6210\";", "my $DISPLAY_TITLE        = \"Disks\";",
        "my $KOR_CLIENT_BUILD     = \"2.3 1234\";", "my $USER_NT_USERNAME     = \"jsmith\";",
        "my $USER_NT_COMPUTER     = \"CONSOLE1\";", "my $USER_QUENRA_USERNAME = \"J. Smith-Adm\";",
        "my $EXECUTABLE_DIR       = \"\\/opt\\/tarnwell\\/bin\\/\";", "my $WINDOW_INDEX         = \"7\";" });
    expected += Preamble();
    // srv2 has no variables and is not connected, so it leaves no line in either block.
    expected += Lines({ "#", "#   Agent Variables", "#", "my %AgentVariables = ();",
        "$AgentVariables{\"srv1\"}{\"A\"}  = \"B\\=C\";", "$AgentVariables{\"srv1\"}{\"E\"}  = \"\";", "#", "#",
        "#   Connected Agents", "#", "my @ConnectedAgents = ();", "push(@ConnectedAgents, \"srv1\");", "#", "#",
        "#   Column codes and tags", "#", "my %CodesByTag = ();", "#", "#", "#   Startup values and tags", "#",
        "my %StartupByTag = ();", "#", "print \"pre\\n\";" });
    EXPECT_EQ(script, expected);

    // Without the connected-agent list, and without input fields.
    DspScriptFacts bare = Facts();
    // With no input fields their separator line goes too, and the loop counter becomes the first
    // line.
    bare.inputFields.clear();
    const QStringList plain = BuildPreProcessingScript(m_t.context, bare, QStringLiteral("/"), false, {});
    EXPECT_EQ(plain.first(), QStringLiteral("my $LOOP_COUNTER = \"0\";"));
    EXPECT_EQ(plain.filter(QStringLiteral("ConnectedAgents")).size(), 0);
}

TEST_F(DspScriptBuilderTest, AgentVariablesReachPerlAsEntered)
{
    m_definition.SetPreScript(Lines({ "print \"$AgentVariables{srv1}{A}|$AgentVariables{srv1}{E}|\";",
        "print join(',', sort keys %{$AgentVariables{srv1}}), \"|$LOOP_COUNTER|$WINDOW_INDEX\";" }));
    // Running the script proves the escaping: "B\=C" has to come back as "B=C". The empty field is
    // the value of E, and the key list "A,E" shows that the two malformed entries were left out.
    const test::PerlResult run
        = test::RunPerl(BuildPreProcessingScript(m_t.context, Facts(), QStringLiteral("/x/"), true, {}));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QStringLiteral("B=C||A,E|0|7"));
}

TEST_F(DspScriptBuilderTest, PostProcessingReadsTheReplyAfterItsEnd)
{
    DspScriptFacts facts = Facts();
    // Differs from the 0 set in Facts(), so the script must use this value.
    facts.loopCounter = 4;
    const DspPostProcessedReply reply { QStringLiteral("srv1"), QStringLiteral("UNIX"), QStringLiteral("Linux"),
        Lines({ "NA : one", "NA : two", "@" }) };
    const QStringList script = BuildPostProcessingScript(m_t.context, facts, reply, {});
    // Both agents go into @CurrentServers, but only the connected one into @ConnectedAgents.
    QStringList expected = Lines({ "#++", "#", "#   Post-Processing, server information.", "#",
        "my $server_name     = \"srv1\";", "my $server_type     = \"UNIX\";", "my $server_sub_type = \"Linux\";",
        "my @CurrentServers  = ();", "my @ConnectedAgents = ();", " ", "push(@CurrentServers,  \"srv1\");",
        "push(@CurrentServers,  \"srv2\");", "push(@ConnectedAgents, \"srv1\");", "", "#", "#", "#   KOR User.", "#",
        "my $AUTH_SVR_ADDRESS     = \"auth.example.org\";", "my $AUTH_SVR_PORT        = \"6210\";",
        "my $DISPLAY_TITLE        = \"Disks\";", "my $KOR_CLIENT_BUILD     = \"2.3 1234\";",
        "my $USER_NT_USERNAME     = \"jsmith\";", "my $USER_NT_COMPUTER     = \"CONSOLE1\";",
        "my $USER_QUENRA_USERNAME = \"J. Smith-Adm\";", "my $WINDOW_INDEX         = \"7\";" });
    expected += Preamble();
    // The pre-size number is the last index, so three reply lines give 2. The post script has to
    // stand before "__END__", because Perl stops parsing there and the loop reads what follows
    // through the DATA handle.
    expected += Lines({ "", "my @input_array = ();", "", "sub LoadInputArray", "{", "    #",
        "    #   Pre-size to hold [0 to 2] entries.", "    #", "    $#input_array = 2;", "", "    local $_;",
        "    local $/ = \"\\n\";", "    while(<main::DATA>)", "    {", "        chomp;",
        "        $input_array[$idx++] = $_;", "    }", "}", "#", "#--", "#", "#++", "my $INPUT_SV = \"srv1, srv2\";",
        "#--", "#", "my $LOOP_COUNTER = \"4\";", "#", "#", "#   Column codes and tags", "#", "my %CodesByTag = ();",
        "#", "#", "#   Startup values and tags", "#", "my %StartupByTag = ();", "#", "LoadInputArray();",
        "print \"$_\\n\" for @input_array;", "__END__", "NA : one", "NA : two", "@" });
    EXPECT_EQ(script, expected);

    // Perl should print the three reply lines unchanged, which shows that the loader finds the
    // data after the script's end.
    const test::PerlResult run = test::RunPerl(script);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, QStringLiteral("NA : one\nNA : two\n@\n"));

    // A reply without lines has no pre-size lines.
    const QStringList empty = BuildPostProcessingScript(m_t.context, facts, { QStringLiteral("srv1"), {}, {}, {} }, {});
    // With no lines there is no last index to set, but the end marker is still written so that
    // DATA can be read.
    EXPECT_EQ(empty.filter(QStringLiteral("Pre-size")).size(), 0);
    EXPECT_EQ(empty.last(), QStringLiteral("__END__"));
}

TEST_F(DspScriptBuilderTest, HostileNamesCompileAndComeBackIntact)
{
    // Each character would break a double-quoted Perl string if left as it is: the quote ends it,
    // $x and @y are interpolated, and the final backslash would escape the closing quote.
    const QString hostile = QStringLiteral("we\"b $x @y\nz\\");
    m_definition.SetTitle(hostile);
    DspScriptFacts facts = Facts();
    // The name contains no equals sign, so the split at the first one gives the hostile text as
    // both key and value.
    facts.agents = { { hostile, true, { hostile + QStringLiteral("=") + hostile } } };
    m_t.inputs.userName = hostile;
    // With a single agent, keys returns just its name. The five printed fields come from five
    // separate places in the script, and each has to match the original text.
    m_definition.SetPreScript(Lines({ "my ($name) = keys %AgentVariables;",
        "print \"$name|$AgentVariables{$name}{$name}|$ConnectedAgents[0]|$DISPLAY_TITLE|$USER_QUENRA_USERNAME\";" }));
    const QStringList pre = BuildPreProcessingScript(m_t.context, facts, QStringLiteral("/"), true, {});
    QString errors;
    // Compiling first reports Perl's own message, which is easier to read than a wrong output
    // below.
    EXPECT_TRUE(test::PerlCompiles(pre, &errors)) << errors.toStdString();
    const QStringList five { hostile, hostile, hostile, hostile, hostile };
    const QString expected = five.join(u'|');
    EXPECT_EQ(test::RunPerl(pre).output, expected);

    // The same facts are used again; they see the new post script through the definition.
    m_definition.SetPostScript(Lines({ "LoadInputArray();",
        "print \"$server_name|$CurrentServers[0]|$ConnectedAgents[0]|$server_type|$input_array[0]\";" }));
    const QStringList post = BuildPostProcessingScript(
        m_t.context, facts, { hostile, hostile, QStringLiteral("Linux"), { QStringLiteral("NA : x") } }, {});
    EXPECT_TRUE(test::PerlCompiles(post, &errors)) << errors.toStdString();
    // Four escaped values, then the reply line, which reaches the script as data after the end
    // marker and not as a quoted string.
    const QStringList printed { hostile, hostile, hostile, hostile, QStringLiteral("NA : x") };
    EXPECT_EQ(test::RunPerl(post).output, printed.join(u'|'));
}

} // namespace dsp_script_builder_test
} // namespace tw::display

/*
 * Checks how a custom display is made ready to run: common code is put in front of the scripts,
 * custom code blocks are filled from an include file, and include lines are replaced by their
 * text. One fixture display, golden(), gives each platform a different case, and the main test
 * compares the outcome line by line. Preparation runs in a fixed order, because common code may
 * itself contain include lines. A table of small rows then covers script markers, the test for
 * real code, the numbering of field codes and the commands of the controls script.
 */
#include "console/customdisplay/CusDspDef.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/scripts/IncludeResolver.h"
#include "console/scripts/ReferenceCollector.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw::customdisplay {
namespace cus_dsp_prepare_test {

QStringList L(std::initializer_list<const char*> texts)
{
    return scripts::test::Lines(texts);
}

definitions::CIncludeFile includeFile(const char* title, const QStringList& lines)
{
    definitions::CIncludeFile file;
    file.SetTitle(QString::fromUtf8(title));
    file.SetLines(lines);
    return file;
}

class CusDspPrepareTest : public ::testing::Test {
protected:
    CusDspPrepareTest()
        : files(fixed.Services())
        , resolver(files)
    {
        files.Add(includeFile("Inc", L({ "inc line" })));
        files.Add(includeFile("Piece", L({ "custom 1", "custom 2" })));
        // Only the lines between the two X markers are custom code; the "#++" outside them never
        // shows up in a prepared script. The line "#custom_include piece" finds the file titled
        // "Piece", so case does not matter in that lookup.
        files.Add(includeFile("Custom Code Display = Golden",
            L({ "#++", "@{{CUSTOM_CODE_START(X)", "#custom_include piece", "@}}CUSTOM_CODE_START(X)" })));
    }

    // Each platform pairs a common code with a main script so that one rule decides the outcome.
    // Change a line here and the expected lists in the tests below must follow.
    CCusDspDef golden() const
    {
        CCusDspDef display;
        // The scripts are set in memory, so the display is marked as complete before a test calls
        // LoadFull; they must come through that call unchanged.
        display.SetFullyLoaded(true);
        display.SetTitle(QStringLiteral("Golden"));
        display.SetCustomCodeFile(QStringLiteral("Custom Code Display = Golden"));
        display.SetStartupScript(L({ "# comment only" }));
        display.SetPreScript(L({ "{{ONE_SHOT=YES" }));
        display.SetPostScript(L({ "#" }));
        display.SetCommonCodeNT(L({ "#", "sub common_nt {}" }));
        // "old" stands for earlier custom code between the markers, which expansion must replace
        // and not extend.
        display.SetMainScriptNT(
            L({ "print 1;", "@{{CUSTOM_CODE_START(X)", "old", "@}}CUSTOM_CODE_START(X)", "#include Inc" }));
        display.SetCommonCodeUNIX(L({ "common_unix" }));
        // The #! line has to stay first for the shell to be found, so common code belongs below
        // it.
        display.SetMainScriptUNIX(L({ "#!/bin/ksh -ph", "echo" }));
        display.SetCommonCodeVMS(L({ "$! comment only" }));
        display.SetMainScriptVMS(L({ "$ exit" }));
        // For AS/400 a lone comment counts as code and is put in front, whereas the comment-only
        // VMS common code is left out.
        display.SetCommonCodeAS400(L({ "/* template comment */" }));
        display.SetMainScriptAS400(L({ "PGM" }));
        display.SetCommonCodeMVS(L({ "**" }));
        display.SetMainScriptMVS(L({ "//x", "{{COMMON_CODE=NO" }));
        // Here the common code is itself an include line. It turns into text in the main script
        // only if it is put in front before includes are expanded.
        display.SetCommonCodeTandem(L({ "#include Inc" }));
        display.SetMainScriptTandem(L({ "t" }));
        CMenuDefn menu;
        menu.SetTitle(QStringLiteral("Option"));
        menu.SetScriptNT(L({ "menu nt" }));
        menu.SetScriptPost(L({ "# nothing" }));
        menu.SetInitScriptNT(L({ "init nt" }));
        menu.SetInitScriptUNIX(L({ "# nothing" }));
        // Scripts of fields inside a menu are prepared too, and this one receives the NT common
        // code.
        scripts::CInputField button;
        button.SetType(21);
        button.SetScript(L({ "button" }));
        menu.AddField(button);
        display.AddMenu(menu);
        return display;
    }

    // Declaration order matters: files is built from fixed, and resolver from files.
    definitions::test::FixedServices fixed;
    definitions::CIncludeFiles files;
    scripts::CIncludeResolver resolver;
};

TEST_F(CusDspPrepareTest, PreparedDisplayEqualsItsGoldenScripts)
{
    CCusDspDef display = golden();
    display.LoadFull();
    // Must come before the two expansions, or the Tandem include line would land in the main
    // script unexpanded.
    display.PrependCommonCode();
    EXPECT_TRUE(display.ExpandCustomCode(resolver));
    EXPECT_TRUE(display.ExpandIncludes(resolver));

    // Two lines of common code, then "print 1;", then block X with its markers and "old" replaced
    // by the two lines of Piece, and last the text of Inc.
    EXPECT_EQ(
        display.GetMainScriptNT(), L({ "#", "sub common_nt {}", "print 1;", "custom 1", "custom 2", "inc line" }));
    EXPECT_EQ(display.GetStartupScript(), L({ "# comment only" }));
    // The pre script has a line of code and so gets the NT common code; the start-up and post
    // scripts hold only comments and stay as they were.
    EXPECT_EQ(display.GetPreScript(), L({ "#", "sub common_nt {}", "{{ONE_SHOT=YES" }));
    EXPECT_EQ(display.GetPostScript(), L({ "#" }));
    EXPECT_EQ(display.GetMainScriptUNIX(), L({ "#!/bin/ksh -ph", "common_unix", "echo" }));
    EXPECT_EQ(display.GetMainScriptVMS(), L({ "$ exit" }));
    EXPECT_EQ(display.GetMainScriptAS400(), L({ "/* template comment */", "PGM" }));
    // Nothing is put in front here: the main script carries {{COMMON_CODE=NO, and that line itself
    // remains in the script.
    EXPECT_EQ(display.GetMainScriptMVS(), L({ "//x", "{{COMMON_CODE=NO" }));
    EXPECT_EQ(display.GetMainScriptTandem(), L({ "inc line", "t" }));
    const CMenuDefn& menu = display.GetMenu(0);
    EXPECT_EQ(menu.GetScriptNT(), L({ "#", "sub common_nt {}", "menu nt" }));
    EXPECT_EQ(menu.GetInitScriptNT(), L({ "#", "sub common_nt {}", "init nt" }));
    EXPECT_EQ(menu.GetScriptPost(), L({ "# nothing" }));
    EXPECT_EQ(menu.GetInitScriptUNIX(), L({ "# nothing" }));
    EXPECT_EQ(menu.GetField(0).GetScript(), L({ "#", "sub common_nt {}", "button" }));
    // The marker is still found although common code has pushed it down to the third line.
    EXPECT_TRUE(display.IsOneShot());
}

// A custom code file that cannot be found is no failure. The block goes, markers and "old"
// included, while the include line stays because ExpandIncludes is not called.
TEST_F(CusDspPrepareTest, MissingCustomCodeFileLeavesTheBlocksEmpty)
{
    CCusDspDef display = golden();
    display.SetCustomCodeFile(QStringLiteral("Nowhere"));
    EXPECT_TRUE(display.ExpandCustomCode(resolver));
    EXPECT_EQ(display.GetMainScriptNT(), L({ "print 1;", "#include Inc" }));
}

TEST_F(CusDspPrepareTest, ReferencesListIncludesClassesAndTheCustomCodeFile)
{
    CCusDspDef display = golden();
    // The script text holds a backslash and an n after "Disk", not a line break; the class name
    // must end before the backslash.
    display.SetPostScript(L({ "print \"@{{CUSTOM_CLASS_NAME Disk\\n\";" }));
    scripts::CReferenceCollector collector;
    display.CollectReferences(collector, &files);
    // Inc is used by the NT main script and the Tandem common code but is listed once, and the
    // custom code file comes last. Piece, named only inside that file, is not listed.
    EXPECT_EQ(collector.GetIncludes(),
        (QStringList { QStringLiteral("Inc"), QStringLiteral("Custom Code Display = Golden") }));
    EXPECT_EQ(collector.GetClasses(), QStringList { QStringLiteral("Disk") });
}

scripts::CInputField field(const char* code, const char* page = "")
{
    scripts::CInputField made;
    made.SetCode(QString::fromUtf8(code));
    made.SetPage(QString::fromUtf8(page));
    return made;
}

// Codes come back in field order, so a comparison checks positions as well as presence.
QStringList codesOf(const CMenuDefn& menu)
{
    QStringList codes;
    for (int i = 0; i < menu.GetFieldCount(); ++i)
        codes.append(menu.GetField(i).GetCode());
    return codes;
}

struct Row {
    const char* name;
    std::function<bool()> check;
};

TEST(CusDspPrepareRows, LoadingAndPreparingRows)
{
    const auto pre = [](std::initializer_list<const char*> lines) {
        CCusDspDef display;
        display.SetPreScript(L(lines));
        return display;
    };
    // Starts from three fields whose pages differ only in case, so that "REMOVE_PAGE One" takes AA
    // and AC and leaves AB on page "one". Setting the script changes no field; ApplyControls does
    // that.
    const auto controls = [](std::initializer_list<const char*> lines) {
        CMenuDefn menu;
        menu.AddField(field("AA", "One"));
        menu.AddField(field("AB", "one"));
        menu.AddField(field("AC", "One"));
        menu.SetControlsScript(L(lines));
        menu.ApplyControls();
        return codesOf(menu);
    };
    const Row rows[] = {
        { "no agent scripts", [&] { return pre({ "x {{NO_AGENT_SCRIPTS" }).HasNoAgentScripts(); } },
        { "connected agent list", [&] { return pre({ "{{CONNECTED_AGENT_LIST=YES" }).UsesConnectedAgentList(); } },
        { "explorer layout", [&] { return pre({ "{{LAYOUT=EXPLORER" }).HasExplorerLayout(); } },
        { "no explorer menu", [&] { return pre({ "{{EXPLORER_MENU=NO" }).HasNoExplorerMenu(); } },
        { "markers are case-sensitive", [&] { return !pre({ "{{one_shot=yes" }).IsOneShot(); } },
        { "comment-only pre script has no code",
            [&] {
                // Neither a bare "#" nor an empty line is code in a pre script. The start-up
                // script differs: in the next row one empty line is enough.
                return !pre({ "#", "" }).HasPreScriptCode();
            } },
        { "empty start-up line counts as code",
            [&] {
                CCusDspDef display;
                display.SetStartupScript(L({ "" }));
                return display.HasStartupScriptCode();
            } },
        { "window group tag trimmed, first kept",
            [&] {
                // The first group tag wins and loses its outer blanks. Autostart titles are
                // collected instead, and one made of blanks only is skipped.
                CCusDspDef display = pre({ "@{{WINDOW_GROUP_TAG   grp  ", "@{{WINDOW_GROUP_TAG other",
                    "@{{AUTOSTART_DISPLAY_TITLE A", "@{{AUTOSTART_DISPLAY_TITLE  " });
                return display.GetWindowGroupTag() == QStringLiteral("grp")
                    && display.GetAutostartTitles() == QStringList { QStringLiteral("A") };
            } },
        { "replace values line taken once",
            [&] {
                QStringList out;
                // Only the first matching line is taken out: three lines go in, two come out, the
                // second marker among them.
                return CCusDspDef::TakeReplaceValuesLine(
                           L({ "a", "{{REPLACE_VALUES=YES", "{{REPLACE_VALUES=YES" }), out)
                    && out == L({ "a", "{{REPLACE_VALUES=YES" });
            } },
        { "no replace values line leaves the output",
            [&] {
                // Without a match the output must keep what it held, so a caller has to look at
                // the answer before using it.
                QStringList out = L({ "keep" });
                return !CCusDspDef::TakeReplaceValuesLine(L({ "a" }), out) && out == L({ "keep" });
            } },
        { "AS/400 template comments count as code",
            [&] {
                CCusDspDef display;
                display.SetCommonCodeAS400(L({ "/* only a comment */" }));
                return display.CommonCodeHasCode(PlatformAS400);
            } },
        { "common code after the #! line",
            [&] {
                QStringList target = L({ "#!/bin/ksh -ph", "x" });
                CCusDspDef::PrependLines(L({ "c" }), target);
                return target == L({ "#!/bin/ksh -ph", "c", "x" });
            } },
        { "** gives AA, AC, AD beside AB",
            [&] {
                // New codes skip those already in the menu, even one that stands later: the first
                // "**" becomes AA, AB is taken, and the others become AC and AD.
                CMenuDefn menu;
                for (const char* code : { "**", "AB", "**", "**" })
                    menu.AddField(field(code));
                menu.AnalyseScripts();
                return codesOf(menu) == L({ "AA", "AB", "AC", "AD" });
            } },
        { "two before-blocks in script order",
            [&] {
                // Neither block names a target, so both go ahead of AA. Putting each in turn at
                // the very front would give B2 before B1.
                return controls({ "FIELD_BEFORE++", "02 B1", "FIELD--", "FIELD_BEFORE++", "02 B2", "FIELD--" })
                    == L({ "B1", "B2", "AA", "AB", "AC" });
            } },
        { "replace of an unknown code appends",
            [&] {
                // With no ZZ to replace, the field is not lost but goes to the end.
                return controls({ "FIELD_REPLACE++", "02 ZZ", "FIELD--" }) == L({ "AA", "AB", "AC", "ZZ" });
            } },
        { "REMOVE_PAGE without a name changes nothing",
            [&] {
                return controls({ "REMOVE_PAGE" }) == L({ "AA", "AB", "AC" });
            } },
        { "REMOVE_PAGE matches the page with case", [&] { return controls({ "REMOVE_PAGE One" }) == L({ "AB" }); } },
        { "REMOVE_CONTROL and an open block dropped",
            [&] {
                // AB is removed at once, but QQ never arrives because its block has no closing
                // FIELD-- line.
                return controls({ "REMOVE_CONTROL AB", "FIELD_AFTER++", "02 QQ" }) == L({ "AA", "AC" });
            } },
        { "REMOVE_ALL",
            [&] {
                return controls({ "# note", "REMOVE_ALL" }).isEmpty();
            } },
    };
    // Rows use EXPECT, so one failure does not hide the others, and the row name tells which one
    // failed.
    for (const Row& row : rows)
        EXPECT_TRUE(row.check()) << row.name;
}

} // namespace cus_dsp_prepare_test
} // namespace tw::customdisplay

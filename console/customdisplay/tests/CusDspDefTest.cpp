/*
 * Exercises a single display definition in memory, without a display file. The tests cover the
 * state a new definition starts in, what InitNew resets, how layouts and start tags are derived
 * from other members, which differences IsEqual counts, and how include lines are expanded in a
 * display and its options. Each test builds its own objects, so they share no state and can run in
 * any order. Where a filled display is needed it comes from SampleDisplay, whose columns, fields
 * and options several expected values rely on.
 */
#include "console/customdisplay/CusDspDef.h"
#include "console/customdisplay/tests/SampleDisplays.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/scripts/IncludeResolver.h"

#include <gtest/gtest.h>

namespace tw::customdisplay {
namespace cus_dsp_def_test {

using test::u;

TEST(CusDspDefTest, ANewDefinitionHasTheDefaultsAndTheFifteenTemplates)
{
    // Neither InitNew nor a file has touched this object, so the values below come from the
    // constructor alone.
    const CCusDspDef display;
    EXPECT_EQ(display.GetRefreshInterval(), 0);
    EXPECT_EQ(display.GetCacheDays(), 10U);
    EXPECT_EQ(display.GetRowsPerBar(), 2U);
    EXPECT_EQ(display.GetBackgroundColour(), 0x00FFFFFFU);
    EXPECT_EQ(display.GetFillBackground(), 1U);
    EXPECT_EQ(display.GetGridLines(), 1U);
    EXPECT_EQ(display.GetEditableFlag(), 1);
    EXPECT_EQ(display.GetColumnCount(), 0);
    EXPECT_EQ(display.GetFont(), LOGFONT());

    // Each row gives the exact line count of one script and a piece of text that must occur in it.
    // Adding or removing a line in a template, even an empty one, means changing the count here.
    const struct {
        DisplayScript kind;
        int lines;
        const char* contains;
    } templates[] = {
        { CommonAS400, 5, "**  Routines common to all AS/400 menu and agent scripts." },
        { CommonMVS, 3, "**  Routines common to all MVS menu and agent scripts." },
        { CommonNT, 5, "#use Quenra;" },
        { CommonTandem, 3, "#   Routines common to all Tandem menu and agent scripts." },
        { CommonUNIX, 3, "#   Routines common to all UNIX menu and agent scripts." },
        { CommonVMS, 3, "$!  Routines common to all VMS menu and agent scripts." },
        { MainAS400, 9, "(Main) AS/400 Agent script" },
        { MainMVS, 10, "(Main) MVS Agent script" },
        { MainNT, 11, "Windows NT script (PERL)." },
        { PostScript, 11, "This script runs on the client after the" },
        { PreScript, 11, "This script runs on the client before any" },
        { StartupScript, 11, "fields. This script runs on the Quenra client (GUI)." },
        { MainTandem, 11, "(Main) Tandem Agent script." },
        { MainUNIX, 15, "#{{SHELL_LINUX #!/bin/sh" },
        { MainVMS, 11, "VMS command file (DCL)." },
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.contains);
        const QStringList& lines = display.GetScript(t.kind);
        EXPECT_EQ(lines.size(), t.lines);
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QLatin1String(t.contains)));
    }
    // The empty last line is one of the nine counted for this script above.
    EXPECT_TRUE(display.GetMainScriptAS400().last().isEmpty());
    EXPECT_EQ(display.GetMainScriptUNIX().first(), QStringLiteral("#!/bin/ksh -ph"));
}

// InitNew runs on a filled sample display rather than a fresh one, so the counts of zero and the
// template comparison at the end show that old content is replaced, not merely that it was absent.
TEST(CusDspDefTest, InitNewMakesFiveNumberedColumnsAndTheCreatedStamp)
{
    CCusDspDef display = test::SampleDisplay(QStringLiteral("Old"));
    // Single-digit month, day, minute and second values show that the stamp pads to two digits: 3
    // March-style parts become "03", and 14:03:09 keeps its zeros.
    display.InitNew(QStringLiteral("ann"), QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)));
    EXPECT_EQ(display.GetTitle(), QStringLiteral("<New Custom Display>"));
    EXPECT_EQ(display.GetDescription(),
        QStringList({ QStringLiteral("<body>"), QStringLiteral("<p>Created 2024-03-05 14:03:09 by ann</p>"),
            QStringLiteral("</body>") }));
    ASSERT_EQ(display.GetColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const CColumnDefn& column = display.GetColumn(i);
        // Codes run from "AA" to "AE" while titles count from one: i = 2 gives the letter C, so
        // the code "AC", the tag "TAG_AC" and the title "Column 3 title".
        const QChar letter(char16_t(u'A' + i));
        EXPECT_EQ(column.GetFieldCode(), QStringLiteral("A") + letter);
        EXPECT_EQ(column.GetTag(), QStringLiteral("TAG_A") + letter);
        EXPECT_EQ(column.GetTitle(), QStringLiteral("Column %1 title").arg(i + 1));
        EXPECT_EQ(column.GetDefault(), 1);
        EXPECT_EQ(column.GetUnique(), 1);
    }
    EXPECT_EQ(display.GetMenuCount(), 0);
    EXPECT_EQ(display.GetLayoutCount(), 0);
    EXPECT_EQ(display.GetCommonCodeNT(), CCusDspDef().GetCommonCodeNT());
}

// A layout names its columns by a comma-separated code list. "SV" yields "Agent" although no
// column has that code; the other codes are looked up among the display's columns.
TEST(CusDspDefTest, LayoutColumnTitles)
{
    CCusDspDef display;
    CColumnDefn column;
    column.SetFieldCode(QStringLiteral("AB"));
    column.SetTitle(QStringLiteral("Size"));
    display.AddColumn(column);
    CCusDspLayout layout;
    layout.SetName(QStringLiteral("Small"));
    layout.SetCodes(QStringLiteral("SV,AB"));
    display.AddLayout(layout);
    layout.SetName(QStringLiteral("Broken"));
    layout.SetCodes(QStringLiteral("SV,ZZ,AB"));
    display.AddLayout(layout);

    // The same list serves all three calls, so the repeated two-title result also shows that a
    // call replaces the earlier content instead of appending to it.
    QStringList titles;
    EXPECT_TRUE(display.GetLayoutColumnTitles(QStringLiteral("Small"), titles));
    EXPECT_EQ(titles, QStringList({ QStringLiteral("Agent"), QStringLiteral("Size") }));
    // "ZZ" matches no column. The call reports failure but goes on, so "AB" after it still
    // delivers its title.
    EXPECT_FALSE(display.GetLayoutColumnTitles(QStringLiteral("Broken"), titles));
    EXPECT_EQ(titles, QStringList({ QStringLiteral("Agent"), QStringLiteral("Size") }));
    // Layout names are matched with case, so "small" finds nothing. That counts as success with an
    // emptied list, unlike an unknown code inside a layout that was found.
    EXPECT_TRUE(display.GetLayoutColumnTitles(QStringLiteral("small"), titles));
    EXPECT_TRUE(titles.isEmpty());
}

TEST(CusDspDefTest, CopiesCompareScriptsWithoutCaseAndTitlesWithCase)
{
    const CCusDspDef original = test::SampleDisplay(QStringLiteral("Disks"));
    CCusDspDef copy;
    copy.CopyFrom(original);
    EXPECT_TRUE(copy.IsEqual(original));

    QStringList upper = copy.GetMainScriptUNIX();
    // Needs a sample UNIX script of at least two lines; indexing past the end of a QStringList is
    // not allowed.
    upper[1] = upper[1].toUpper();
    copy.SetMainScriptUNIX(upper);
    EXPECT_TRUE(copy.IsEqual(original));

    copy.SetSealNT(QStringLiteral("other"));
    copy.SetOption420(0);
    copy.SetOrigin(QStringLiteral("Library: x"));
    EXPECT_TRUE(copy.IsEqual(original)) << "seals, option 420 and run-time members are not compared";
    // The origin was really stored, so the equality above comes from the comparison skipping it.
    EXPECT_EQ(copy.GetOrigin(), QStringLiteral("Library: x"));

    copy.SetTitle(QStringLiteral("disks"));
    EXPECT_FALSE(copy.IsEqual(original));

    // Starts again from the original because the first copy already differs in its title; the
    // popup access is then the one difference that can make IsEqual fail.
    CCusDspDef popup = original;
    popup.SetMenuPopupAccess(3, { QStringLiteral("everyone:execute") });
    EXPECT_FALSE(popup.IsEqual(original)) << "popup access lines are compared with case";
}

// The markers are found anywhere in a line and their values trimmed. The first group tag wins,
// while autostart titles are collected from every line whose value is not blank. The lower-case
// singleton marker is passed over, so "One" is taken from the line after it.
TEST(CusDspDefTest, StartTagsFromThePreProcessingScript)
{
    CCusDspDef display;
    display.SetPreScript({ QStringLiteral("# @{{WINDOW_GROUP_TAG   Group One  "),
        QStringLiteral("# @{{WINDOW_GROUP_TAG Second"), QStringLiteral("@{{AUTOSTART_DISPLAY_TITLE Disks"),
        QStringLiteral("@{{AUTOSTART_DISPLAY_TITLE    "), QStringLiteral("x @{{AUTOSTART_DISPLAY_TITLE  Files "),
        QStringLiteral("@{{window_singleton_tag lower"), QStringLiteral("@{{WINDOW_SINGLETON_TAG One") });
    EXPECT_EQ(display.GetWindowGroupTag(), QStringLiteral("Group One"));
    EXPECT_EQ(display.GetAutostartTitles(), QStringList({ QStringLiteral("Disks"), QStringLiteral("Files") }));
    EXPECT_EQ(display.GetWindowSingletonTag(), QStringLiteral("One"));
    // Setting the script derives the tags anew, so an empty script also clears those of the
    // previous one.
    display.SetPreScript({});
    EXPECT_TRUE(display.GetWindowGroupTag().isEmpty());
    EXPECT_TRUE(display.GetAutostartTitles().isEmpty());
}

TEST(CusDspDefTest, LookupsOfTagsFieldsAndHelp)
{
    CCusDspDef display = test::SampleDisplay(QStringLiteral("Disks"));
    scripts::CInputField label;
    label.SetType(4);
    label.SetCode(QStringLiteral("LB"));
    // The label joins the sample's two startup fields. It is missing from the field texts and the
    // tags below, yet CreateFieldArray counts it, which gives 3.
    display.AddField(label);
    QStringList codes, titles, values;
    display.GetStartupFieldTexts(codes, titles, values);
    EXPECT_EQ(codes, QStringList({ QStringLiteral("S1"), QStringLiteral("S2") }));
    QStringList tags;
    display.GetColumnTags(tags, codes);
    EXPECT_EQ(tags, QStringList({ QStringLiteral("TAG_AA"), QStringLiteral("TAG_AB"), QStringLiteral("TAG_AC") }));
    display.GetFieldTags(tags, codes);
    EXPECT_EQ(tags, QStringList({ QStringLiteral("TAG_S1"), QStringLiteral("TAG_S2") }));
    EXPECT_EQ(display.FindDefaultMenu(), 0);
    EXPECT_FALSE(display.HasDescription());
    // The help flags are separate from the text: the description has not changed since the check
    // above, but HasDescription turns true after this call.
    display.UpdateHelpFlags();
    EXPECT_TRUE(display.HasDescription());
    EXPECT_TRUE(display.GetMenu(1).HasHelp());
    EXPECT_EQ(display.CreateFieldArray().size(), 3U);
}

TEST(CusDspDefTest, IncludesOfTheDisplayAndItsOptionsAreResolved)
{
    definitions::test::FixedServices fixed;
    definitions::CIncludeFiles files(fixed.Services());
    definitions::CIncludeFile common;
    common.SetTitle(QStringLiteral("Common"));
    common.SetLines({ QStringLiteral("sub shared { 1 }") });
    files.Add(common);
    const scripts::CIncludeResolver resolver(files);

    CCusDspDef display = test::SampleDisplay(QStringLiteral("Disks"));
    display.SetStartupScript({ QStringLiteral("#include common") });
    // The option is edited as a copy, so SetMenu has to put it back before the display can expand
    // its include line.
    CMenuDefn menu = display.GetMenu(0);
    menu.SetScriptVMS({ QStringLiteral("#include Common") });
    display.SetMenu(menu, 0);
    // The include file is titled "Common" and the startup script asks for "common", so titles are
    // matched without case here.
    EXPECT_TRUE(display.ExpandIncludes(resolver));
    EXPECT_EQ(display.GetStartupScript(), QStringList({ QStringLiteral("sub shared { 1 }") }));
    EXPECT_EQ(display.GetMenu(0).GetScriptVMS(), QStringList({ QStringLiteral("sub shared { 1 }") }));

    display.SetDescription({ QStringLiteral("#include Missing") });
    display.SetMainScriptNT({ QStringLiteral("#include Common") });
    EXPECT_FALSE(display.ExpandIncludes(resolver));
    EXPECT_EQ(display.GetMainScriptNT(), QStringList({ QStringLiteral("sub shared { 1 }") }))
        << "scripts after the failure are still processed";
}

} // namespace cus_dsp_def_test
} // namespace tw::customdisplay

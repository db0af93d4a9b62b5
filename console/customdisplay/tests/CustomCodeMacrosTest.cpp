/*
 * Follows custom code macros through their life: marker pairs are added to a display's scripts, an
 * include file is built with matching blocks, and expansion puts the block contents where the
 * markers stood. Marker names end in a stamp made from the clock's time, so a fixed clock keeps
 * them predictable. CCustomCodeMacros works on a display of its own, which the tests read back
 * through GetDisplay, while each step also writes to a log. Adding twice must change nothing, and
 * adding followed by expanding empty blocks must give back the original display.
 */
#include "console/customdisplay/CustomCodeMacros.h"

#include "console/base/Clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace tw::customdisplay {
namespace custom_code_macros_test {

class StampClock final : public Clock {
public:
    // The same instant as in the direct MakeStamp test, so the names found in scripts must end in
    // 41F2-A3B4-01F4.
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(1106420660500LL, QTimeZone::utc()); }
};

// Menus are numbered from 0 in macro names, so "First" at index 1 gives "First-01". The last title
// has brackets and an ampersand to test how names are cleaned.
CCusDspDef displayWithMenus()
{
    CCusDspDef display;
    display.SetTitle(QStringLiteral("Golden"));
    for (const char* title : { "-", "First", "Second", "Kill (Force) & Restart" }) {
        CMenuDefn menu;
        menu.SetTitle(QString::fromUtf8(title));
        display.AddMenu(menu);
    }
    return display;
}

TEST(CustomCodeMacrosTest, StampAndNamesFollowTheAddTime)
{
    // The stamp is the time in hexadecimal: 1106420660 seconds are 41F2A3B4, split into two
    // groups, and the remaining 500 milliseconds are 01F4.
    EXPECT_EQ(CCustomCodeMacros::MakeStamp(1106420660500LL), QStringLiteral("41F2-A3B4-01F4"));
    // Blanks become hyphens, while brackets and the ampersand vanish. The two blanks around "&"
    // therefore leave a double hyphen between "Force" and "Restart".
    EXPECT_EQ(CCustomCodeMacros::MakeMacroName(
                  QStringLiteral("Kill (Force) & Restart 03 Script Controls"), QStringLiteral("41F2-A3B4-01F4")),
        QStringLiteral("Kill-Force--Restart-03-Script-Controls-41F2-A3B4-01F4"));

    const StampClock clock;
    CCustomCodeMacros macros(displayWithMenus(), clock);
    QStringList log;
    macros.AddMacros(log);
    const QStringList& controls = macros.GetDisplay().GetMenu(3).GetControlsScript();
    EXPECT_TRUE(controls.contains(
        QStringLiteral("@{{CUSTOM_CODE_START(Kill-Force--Restart-03-Script-Controls-41F2-A3B4-01F4)")));
    EXPECT_TRUE(macros.GetDisplay().GetStartupScript().contains(
        QStringLiteral("@{{CUSTOM_CODE_START(Startup-Script-41F2-A3B4-01F4)")));
    EXPECT_TRUE(macros.GetDisplay().GetMenu(1).GetScriptNT().contains(
        QStringLiteral("@{{CUSTOM_CODE_START(First-01-Script-NT-41F2-A3B4-01F4)")));
}

// QString::arg would treat a %1 inside the title as a place to fill in, so a name put together by
// chained calls could lose it.
TEST(CustomCodeMacrosTest, APercentSignInAMenuTitleStaysInTheMacroName)
{
    CCusDspDef display;
    CMenuDefn menu;
    menu.SetTitle(QStringLiteral("Disk %1 use"));
    display.AddMenu(menu);
    const StampClock clock;
    CCustomCodeMacros macros(display, clock);
    QStringList log;
    macros.AddMacros(log);
    EXPECT_EQ(macros.GetDisplay().GetMenu(0).GetScriptNT().value(0),
        QStringLiteral("@{{CUSTOM_CODE_START(Disk-%1-use-00-Script-NT-41F2-A3B4-01F4)"));
}

TEST(CustomCodeMacrosTest, OneAddGivesEighteenOpenLinesAndASecondChangesNothing)
{
    const StampClock clock;
    CCusDspDef display;
    CCustomCodeMacros macros(display, clock);
    QStringList log;
    macros.AddMacros(log);
    // The display has no menus, so all eighteen pairs belong to its own scripts.
    EXPECT_EQ(macros.CountMacros(), 18);
    const QStringList& unixScript = macros.GetDisplay().GetMainScriptUNIX();
    // The #! line keeps its first place; the pair follows directly, with nothing between its two
    // lines.
    EXPECT_EQ(unixScript[0], QStringLiteral("#!/bin/ksh -ph"));
    EXPECT_TRUE(unixScript[1].startsWith(QStringLiteral("@{{CUSTOM_CODE_START(")));
    EXPECT_TRUE(unixScript[2].startsWith(QStringLiteral("@}}CUSTOM_CODE_START(")));

    // A copy is needed, because the second AddMacros works on the same object and would otherwise
    // be compared with itself.
    const CCusDspDef once = macros.GetDisplay();
    // A fresh log, so the eighteen messages can only come from the second run.
    QStringList second;
    macros.AddMacros(second);
    EXPECT_TRUE(macros.GetDisplay().IsEqual(once));
    EXPECT_EQ(second.filter(QStringLiteral("already present")).size(), 18);
}

TEST(CustomCodeMacrosTest, ExpandPutsTheIncludeBlocksInPlaceAndRoundTrips)
{
    const StampClock clock;
    const CCusDspDef original = displayWithMenus();
    CCustomCodeMacros macros(original, clock);
    QStringList log;
    macros.AddMacros(log);
    QStringList include;
    macros.BuildIncludeFile(QString(), include, log);
    EXPECT_EQ(include[6], QStringLiteral("#   @{{OVERWRITE_ON_INSTALL=NO"));

    // The same blocks again: nothing new is appended.
    QStringList again = include;
    // Passing in a file that already holds the blocks must leave it as it is, or each new build
    // would make it longer.
    macros.BuildIncludeFile(QString(), again, log);
    EXPECT_EQ(again, include);

    // Empty blocks expand to nothing: the original scripts come back.
    CCustomCodeMacros empty(macros.GetDisplay(), clock);
    empty.ExpandMacros(include, log);
    EXPECT_TRUE(empty.GetDisplay().IsEqual(original));

    const QString open = QStringLiteral("@{{CUSTOM_CODE_START(Main-Script-NT-41F2-A3B4-01F4)");
    const qsizetype at = include.indexOf(open);
    // indexOf answers -1 when the marker is absent, and the inserts below would then go to the top
    // of the file.
    ASSERT_GE(at, 0);
    // Both lines go in at the same place, so the one meant to come second is inserted first. The
    // expected script is built in the same reversed way.
    include.insert(at + 1, QStringLiteral("site line 2"));
    include.insert(at + 1, QStringLiteral("site line 1"));
    // Starts again from the display that still has its markers; the one in "empty" has already
    // lost them.
    CCustomCodeMacros filled(macros.GetDisplay(), clock);
    filled.ExpandMacros(include, log);
    QStringList expected = original.GetMainScriptNT();
    expected.insert(0, QStringLiteral("site line 2"));
    expected.insert(0, QStringLiteral("site line 1"));
    EXPECT_EQ(filled.GetDisplay().GetMainScriptNT(), expected);
}

// Marker x has no closing line, so only that line goes and "b" after it must survive. The pair for
// y is complete and empty, and disappears. Removing and expanding agree here, and both log the
// open marker.
TEST(CustomCodeMacrosTest, AnUnclosedMarkerDropsOnlyItself)
{
    const StampClock clock;
    CCusDspDef display;
    display.SetMainScriptNT({ QStringLiteral("a"), QStringLiteral("@{{CUSTOM_CODE_START(x)"), QStringLiteral("b"),
        QStringLiteral("@{{CUSTOM_CODE_FINISH(y)"), QStringLiteral("@}}CUSTOM_CODE_FINISH(y)"), QStringLiteral("c") });
    for (bool expand : { false, true }) {
        CCustomCodeMacros macros(display, clock);
        QStringList log;
        if (expand)
            macros.ExpandMacros({}, log);
        else
            macros.RemoveMacros(log);
        EXPECT_EQ(macros.GetDisplay().GetMainScriptNT(),
            (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }))
            << (expand ? "expand" : "remove");
        EXPECT_FALSE(log.filter(QStringLiteral("Unclosed")).isEmpty());
    }
}

} // namespace custom_code_macros_test
} // namespace tw::customdisplay

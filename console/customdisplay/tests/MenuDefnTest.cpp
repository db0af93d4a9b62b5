/*
 * Covers a single menu option: the template texts it starts with, the handling of its input
 * fields, the handing out of label texts, and comparison with reset. A new option is already
 * filled with scripts, so "new" and "empty" are different states: Reset leads to the first,
 * ClearTexts to the second. Fields keep an order that lookups by index depend on, and the tests
 * move fields about before reading them back by position.
 */
#include "console/customdisplay/MenuDefn.h"
#include "console/customdisplay/tests/SampleDisplays.h"

#include <gtest/gtest.h>

namespace tw::customdisplay {
namespace menu_defn_test {

TEST(MenuDefnTest, ANewOptionHoldsTheEighteenTemplates)
{
    const CMenuDefn menu;
    EXPECT_EQ(menu.GetPopup(), 0U);
    EXPECT_EQ(menu.GetPosition(), 0U);
    EXPECT_EQ(menu.GetFieldCount(), 0);
    EXPECT_FALSE(menu.HasHelp());
    EXPECT_FALSE(menu.GetPreserveMenu());
    EXPECT_EQ(menu.GetConfirm() + menu.GetDefault() + menu.GetDropEntry() + menu.GetEnableMode(), 0U);
    EXPECT_EQ(menu.GetDescription(),
        QStringList(
            { QStringLiteral("<body>"), QStringLiteral("<p>Help text goes here...</p>"), QStringLiteral("</body>") }));
    const QStringList& controls = menu.GetControlsScript();
    // ASSERT, because the lines below read fixed positions in this list.
    ASSERT_EQ(controls.size(), 21);
    EXPECT_EQ(controls.first(), QStringLiteral("#++"));
    EXPECT_EQ(controls[11], QStringLiteral("#   with START--"));
    EXPECT_EQ(controls.last(), QStringLiteral("#--"));
    // The one script that starts without a template, which is why it has no row in the table
    // below. The sixteen rows, the description and the controls script make up the eighteen.
    EXPECT_TRUE(menu.GetInitScriptPre().isEmpty());

    const struct {
        MenuScript kind;
        const char* contains;
    } templates[] = {
        { MenuFields, "(Main) Fields script" },
        { MenuAS400, "This script runs on the Quenra AS/400 agent." },
        { MenuMVS, "(Main) MVS Agent script" },
        { MenuNT, "#use Quenra;" },
        { MenuPost, "after all scripts have run on the agent." },
        { MenuPre, "before any scripts run on the agent." },
        { MenuTandem, "(Main) Tandem Agent script" },
        { MenuUNIX, "#{{SHELL_LINUX #!/bin/sh" },
        { MenuVMS, "This script runs on the Quenra VMS agent." },
        { MenuInitAS400, "before the display window values are loaded." },
        { MenuInitMVS, "(Initialization) MVS Agent script" },
        { MenuInitNT, "(Initialization) Windows NT Agent script" },
        { MenuInitPost, "after the initialization script has run on" },
        { MenuInitTandem, "(Initialization) Tandem Agent script" },
        { MenuInitUNIX, "(Initialization) UNIX Shell script" },
        { MenuInitVMS, "(Initialization) VMS Agent script" },
    };
    // Each row checks one telling fragment and not the full text, so other template wording may
    // change without breaking the test.
    for (const auto& t : templates)
        EXPECT_TRUE(menu.GetLines(t.kind).join(QLatin1Char('\n')).contains(QLatin1String(t.contains))) << t.contains;
    EXPECT_EQ(menu.GetScriptAS400().size(), 8);
    // The closing empty line is part of the template and is counted in its eight lines.
    EXPECT_TRUE(menu.GetScriptAS400().last().isEmpty());
    EXPECT_EQ(menu.GetInitScriptAS400().size(), 9);
    EXPECT_TRUE(menu.GetInitScriptAS400().last().isEmpty());
}

TEST(MenuDefnTest, FieldOperations)
{
    CMenuDefn menu;
    menu.AddField(test::SampleField(QStringLiteral("AA"), 1));
    menu.AddField(test::SampleField(QStringLiteral("AB"), 2));
    // The extra true puts the field at the front, so the order becomes AC, AA, AB, and AB is found
    // at index 2 below.
    menu.AddField(test::SampleField(QStringLiteral("AC"), 3), true);
    EXPECT_EQ(menu.GetField(0).GetCode(), QStringLiteral("AC"));

    QStringList pages;
    menu.GetFieldPages(pages);
    // Three fields give two names: a page used by several fields is listed once.
    EXPECT_EQ(pages, QStringList({ QStringLiteral("Page 1"), QStringLiteral("Page 0") }));

    scripts::CInputField replacement;
    replacement.SetCode(QStringLiteral("AB"));
    replacement.SetTitle(QStringLiteral("New"));
    // The second argument decides which field is replaced, not the code of the new field. ZZ does
    // not exist, so nothing happens even though the replacement itself is an AB.
    EXPECT_FALSE(menu.ReplaceField(replacement, QStringLiteral("ZZ")));
    EXPECT_EQ(menu.GetField(2).GetCode(), QStringLiteral("AB"));
    EXPECT_NE(menu.GetField(2).GetTitle(), QStringLiteral("New"));
    EXPECT_TRUE(menu.ReplaceField(replacement, QStringLiteral("AB")));
    EXPECT_EQ(menu.GetField(2).GetTitle(), QStringLiteral("New"));

    menu.RemoveControl(QStringLiteral("AA"));
    EXPECT_EQ(menu.GetFieldCount(), 2);

    CMenuDefn empty;
    // The list still holds two names from above; they must be replaced. A menu without fields
    // yields one page with an empty name, not an empty list.
    empty.GetFieldPages(pages);
    EXPECT_EQ(pages, QStringList({ QString() }));
}

TEST(MenuDefnTest, LabelTextsGoToNoneFieldsFromTheLastMatch)
{
    CMenuDefn menu;
    scripts::CInputField label;
    label.SetType(4);
    label.SetCode(QStringLiteral("LB"));
    menu.AddField(label);
    scripts::CInputField text;
    text.SetCode(QStringLiteral("LB"));
    menu.AddField(text);
    QStringList codes { QStringLiteral("LB"), QStringLiteral("XX"), QStringLiteral("LB") };
    QStringList texts { QStringLiteral("first"), QStringLiteral("x"), QStringLiteral("last") };
    // The search runs from the end, so the label gets "last" and not "first". The used pair is
    // taken out of both lists, which stay in step. The second field has the same code but not the
    // label's type, so it gets nothing, although "first" is still there.
    menu.ApplyLabelTexts(codes, texts);
    EXPECT_EQ(menu.GetField(0).GetTitle(), QStringLiteral("last"));
    EXPECT_TRUE(menu.GetField(1).GetTitle().isEmpty());
    EXPECT_EQ(codes, QStringList({ QStringLiteral("LB"), QStringLiteral("XX") }));
    EXPECT_EQ(texts, QStringList({ QStringLiteral("first"), QStringLiteral("x") }));
}

TEST(MenuDefnTest, EqualityResetAndClear)
{
    const CMenuDefn original = test::SampleMenu(1);
    CMenuDefn copy = original;
    EXPECT_TRUE(copy.GetPreserveMenu());
    QStringList nt = copy.GetScriptNT();
    // Case alone does not make two scripts differ, so the copy still counts as equal.
    nt[0] = nt[0].toUpper();
    copy.SetScriptNT(nt);
    EXPECT_TRUE(copy.IsEqual(original));
    // A different seal is enough to make the options unequal.
    copy.SetSealNT(QStringLiteral("seal-nt-1"));
    EXPECT_FALSE(copy.IsEqual(original));
    copy.Reset();
    EXPECT_TRUE(copy.IsEqual(CMenuDefn()));
    // Reset has just brought the templates back, so these texts are there to be cleared.
    copy.ClearTexts();
    EXPECT_TRUE(copy.GetDescription().isEmpty());
    EXPECT_TRUE(copy.GetControlsScript().isEmpty());
    EXPECT_TRUE(copy.GetInitScriptVMS().isEmpty());
}

} // namespace menu_defn_test
} // namespace tw::customdisplay

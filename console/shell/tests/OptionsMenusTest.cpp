// The "&Options" and "&Layout" popups of the active display, over two
// popups of their own.

#include "console/shell/ui/OptionsMenus.h"

#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace tw::shell {
namespace options_menus_test {

// The items of a popup as "command text", "-" and "> caption" for a popup,
// its items indented below it.
QStringList Items(const QMenu& menu, const QString& indent = {})
{
    // Flattens the tree depth first, adding two spaces for each level, so one list comparison
    // covers order, nesting, commands and captions. A command two popups down reads "    33003
    // &Pause".
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            items << indent + QStringLiteral("-");
        else if (action->menu() != nullptr)
            items << indent + QStringLiteral("> ") + action->text()
                  << Items(*action->menu(), indent + QStringLiteral("  "));
        else
            items << indent + QStringLiteral("%1 %2").arg(action->data().toInt()).arg(action->text());
    }
    return items;
}

CustomMenuItem Command(int command, const QString& text)
{
    // The fields are the command, the text, whether the item is a popup, and the popup's own
    // items.
    return { command, text, false, {} };
}

CustomMenuItem Separator()
{
    // A default-constructed item is what the menu takes for a separator.
    return {};
}

CustomMenuItem Popup(const QString& text, QList<CustomMenuItem> items)
{
    // The flag marks the popup, and its command stays 0 because the popup itself runs nothing.
    return { 0, text, true, std::move(items) };
}

class OptionsMenusTest : public ::testing::Test {
protected:
    // Searches depth first and returns the first match. A popup's own action is entered but not
    // compared, so it can't be found by a command. The result is null when nothing matches, so
    // callers that use it at once rely on the command being there.
    QAction* Find(const QMenu& menu, int command) const
    {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) {
                if (QAction* inner = Find(*action->menu(), command))
                    return inner;
            } else if (action->data().toInt() == command) {
                return action;
            }
        }
        return nullptr;
    }

    // Declared first and so destroyed last: it is the parent of the popups that m_menus creates,
    // and deletes those that remain.
    QWidget m_owner;
    QMenu m_options;
    QMenu m_layout;
    QList<int> m_executed;
    int m_updates = 0;
    // Declared last because its callbacks write to m_executed and m_updates through this, so both
    // exist before it and outlive it. The second callback counts its calls and ignores the actions
    // it is given.
    OptionsMenus m_menus { &m_owner, [this](int command) { m_executed << command; },
        [this](const QList<QAction*>&) { ++m_updates; } };
};

// The two popups are decided separately. Options needs the flag and a menu with items, and Layout
// needs the flag and a display, so either can hold its entries while the other shows "None".
TEST_F(OptionsMenusTest, WithoutADisplayOrTheFillFlagBothHoldNone)
{
    const CustomMenu menu { Command(33001, QStringLiteral("&Stop")) };
    // A title alone: no presets, no custom layouts and an empty callback, which Build has to
    // accept.
    const OptionsMenuDisplay display { QStringLiteral("Disks"), {}, {}, {} };
    const CustomMenu empty;
    struct Row {
        const CustomMenu* menu;
        const OptionsMenuDisplay* display;
        bool fill;
        QStringList options;
        QStringList layout;
    };
    const QStringList none { QStringLiteral("33499 None") };
    const QStringList noLayout { QStringLiteral("34254 None") };
    const QStringList layouts { QStringLiteral("34155 Last Saved"), QStringLiteral("-"),
        QStringLiteral("34156 Preset: Default"), QStringLiteral("-"), QStringLiteral("32834 &Define") };
    // The fourth and fifth rows show that a menu without items counts like no menu at all. The
    // last shows that a custom menu is filled in even when there is no display.
    const Row rows[] = {
        { nullptr, nullptr, true, none, noLayout },
        { &menu, nullptr, false, none, noLayout },
        { &menu, &display, false, none, noLayout },
        { &empty, &display, true, none, layouts },
        { nullptr, &display, true, none, layouts },
        { &menu, nullptr, true, { QStringLiteral("33001 &Stop") }, noLayout },
    };
    // All rows build into the same two popups, so each one also checks that the entries of the row
    // before are gone.
    for (const Row& row : rows) {
        m_menus.Build(m_options, m_layout, row.menu, row.display, row.fill, {}, {});
        EXPECT_EQ(Items(m_options), row.options);
        EXPECT_EQ(Items(m_layout), row.layout);
    }
    // The last row left a real command in the Options popup, so it is built once more to bring
    // "None" back before its status text is read.
    m_menus.Build(m_options, m_layout, nullptr, nullptr, false, {}, {});
    EXPECT_EQ(
        Find(m_options, OptionsMenus::kNoneOptions)->statusTip(), QStringLiteral("There are no custom menu entries"));
}

TEST_F(OptionsMenusTest, TheCustomMenuKeepsItsCommandsSeparatorsAndNestedPopups)
{
    const CustomMenu menu {
        Command(33001, QStringLiteral("&Refresh Entry")),
        Separator(),
        Popup(QStringLiteral("&Services"),
            { Command(33002, QStringLiteral("&Start")), Separator(),
                Popup(QStringLiteral("&More"),
                    { Command(33003, QStringLiteral("&Pause")), Separator(),
                        Command(33004, QStringLiteral("&Continue")) }),
                Command(33005, QStringLiteral("S&top")) }),
        Popup(QStringLiteral("&Files"), { Command(33006, QStringLiteral("&Open")) }),
    };
    const OptionsMenuDisplay display { QStringLiteral("Services"), {}, {}, {} };
    // Commands and prompts are paired by position: 33002 with "Starts the service", 33004 with
    // "Continues it". The third pair names a command the menu doesn't have and must add no item.
    m_menus.Build(m_options, m_layout, &menu, &display, true, { 33002, 33004, 34000 },
        { QStringLiteral("Starts the service"), QStringLiteral("Continues it"), QStringLiteral("Not an entry") });

    EXPECT_EQ(Items(m_options),
        (QStringList { QStringLiteral("33001 &Refresh Entry"), QStringLiteral("-"), QStringLiteral("> &Services"),
            QStringLiteral("  33002 &Start"), QStringLiteral("  -"), QStringLiteral("  > &More"),
            QStringLiteral("    33003 &Pause"), QStringLiteral("    -"), QStringLiteral("    33004 &Continue"),
            QStringLiteral("  33005 S&top"), QStringLiteral("> &Files"), QStringLiteral("  33006 &Open") }));
    // A prompt given is the entry's status text, else the display's title.
    EXPECT_EQ(Find(m_options, 33002)->statusTip(), QStringLiteral("Starts the service"));
    EXPECT_EQ(Find(m_options, 33004)->statusTip(), QStringLiteral("Continues it"));
    EXPECT_EQ(Find(m_options, 33003)->statusTip(), QStringLiteral("Services"));
    EXPECT_EQ(Find(m_options, 33001)->statusTip(), QStringLiteral("Services"));
    // A marker text, to show that a failed lookup leaves the caller's string alone. GetPrompt
    // knows just the prompts that were given: 33003 has the display's title as its status text,
    // yet the lookup returns false.
    QString text = QStringLiteral("unchanged");
    EXPECT_FALSE(m_menus.GetPrompt(33003, text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_TRUE(m_menus.GetPrompt(33002, text));
    EXPECT_EQ(text, QStringLiteral("Starts the service"));

    // Each item runs its command; a popup brings its items up to date as it shows.
    Find(m_options, 33004)->trigger();
    // Together with the trigger before it, this covers an item two popups down and one at the top
    // level; the list below also fixes the order of the calls.
    Find(m_options, 33001)->trigger();
    EXPECT_EQ(m_executed, (QList<int> { 33004, 33001 }));
    // The signal is emitted by hand instead of opening the popups. The top level has two,
    // "&Services" and "&Files", and "&More" inside the first isn't signalled, hence two updates.
    for (const QAction* action : m_options.actions()) {
        if (action->menu() != nullptr)
            emit action->menu()->aboutToShow();
    }
    EXPECT_EQ(m_updates, 2);

    // The next fill replaces the items and the prompts.
    m_menus.Build(m_options, m_layout, nullptr, &display, true, {}, {});
    EXPECT_EQ(Items(m_options), QStringList { QStringLiteral("33499 None") });
    EXPECT_FALSE(m_menus.GetPrompt(33002, text));
}

TEST_F(OptionsMenusTest, TheLayoutPopupNumbersItsEntriesAndHandsTheirTextsBack)
{
    QStringList taken;
    // The presets come first, then the custom layouts. The callback receives the entry texts while
    // Build runs, so taken has to outlive the call.
    const OptionsMenuDisplay display { QStringLiteral("Disks"), { QStringLiteral("Wide"), QStringLiteral("Narrow") },
        { QStringLiteral("Mine"), QStringLiteral("Yours") }, [&](const QStringList& names) { taken = names; } };
    m_menus.Build(m_options, m_layout, nullptr, &display, true, {}, {});
    EXPECT_EQ(Items(m_layout),
        (QStringList { QStringLiteral("34155 Last Saved"), QStringLiteral("-"), QStringLiteral("34156 Preset: Default"),
            QStringLiteral("34157 Preset: Wide"), QStringLiteral("34158 Preset: Narrow"), QStringLiteral("-"),
            QStringLiteral("34159 Custom: Mine"), QStringLiteral("34160 Custom: Yours"), QStringLiteral("-"),
            QStringLiteral("32834 &Define") }));
    // The texts are in command order without the separators and "&Define", so an entry's index is
    // its command less 34155: 34158 is index 3, "Preset: Narrow".
    EXPECT_EQ(taken,
        (QStringList { QStringLiteral("Last Saved"), QStringLiteral("Preset: Default"), QStringLiteral("Preset: Wide"),
            QStringLiteral("Preset: Narrow"), QStringLiteral("Custom: Mine"), QStringLiteral("Custom: Yours") }));
    // Layout entries and "&Define" run through the same callback as the custom menu's items.
    Find(m_layout, 34158)->trigger();
    Find(m_layout, OptionsMenus::kDefineLayout)->trigger();
    EXPECT_EQ(m_executed, (QList<int> { 34158, OptionsMenus::kDefineLayout }));

    // The entries' commands stop before "None"'s: 99 at most.
    QStringList many;
    for (int i = 0; i < 120; ++i)
        many << QStringLiteral("L%1").arg(i);
    const OptionsMenuDisplay crowded { QStringLiteral("Disks"), many, {},
        [&](const QStringList& names) { taken = names; } };
    m_menus.Build(m_options, m_layout, nullptr, &crowded, true, {}, {});
    // 34254 - 34155 leaves 99 commands. "Last Saved" and "Preset: Default" take two of them, so 97
    // of the 120 presets fit, L0 to L96, and the other 23 are dropped.
    EXPECT_EQ(taken.size(), OptionsMenus::kNoneLayout - OptionsMenus::kFirstLayout);
    EXPECT_EQ(taken.last(), QStringLiteral("Preset: L96"));
    // With a display there is no "None" item, so its command must not turn up on a layout entry
    // either.
    EXPECT_EQ(Find(m_layout, OptionsMenus::kNoneLayout), nullptr);
}

// Layout names are the user's: an ampersand of one shows as itself and
// underlines nothing, and the name handed back keeps its single one.
TEST_F(OptionsMenusTest, AnAmpersandOfALayoutNameIsShownAndTakesNoKey)
{
    QStringList taken;
    const OptionsMenuDisplay display { QStringLiteral("Disks"), { QStringLiteral("R&D") },
        { QStringLiteral("Disks & Shares") }, [&](const QStringList& names) { taken = names; } };
    m_menus.Build(m_options, m_layout, nullptr, &display, true, {}, {});
    // With one preset, 34157 is that preset and 34158 is the first custom layout, so both kinds of
    // name are covered.
    for (const int command : { 34157, 34158 }) {
        const QAction* item = Find(m_layout, command);
        // Ends the test if an entry is missing, since its text is read here and again after the
        // loop.
        ASSERT_NE(item, nullptr) << command;
        EXPECT_EQ(QKeySequence::mnemonic(item->text()), QKeySequence()) << item->text().toStdString();
    }
    // Qt shows a doubled ampersand as a single one and takes no key from it, so doubling belongs
    // to the menu text alone.
    EXPECT_EQ(Find(m_layout, 34157)->text(), QStringLiteral("Preset: R&&D"));
    EXPECT_EQ(Find(m_layout, 34158)->text(), QStringLiteral("Custom: Disks && Shares"));
    // The first two texts, "Last Saved" and "Preset: Default", are skipped.
    EXPECT_EQ(taken.mid(2), (QStringList { QStringLiteral("Preset: R&D"), QStringLiteral("Custom: Disks & Shares") }));
}

TEST_F(OptionsMenusTest, TwelveTopLevelAndOneHundredAndFiftyNestedPopupsFit)
{
    CustomMenu menu;
    // Counts up through the whole menu, so every item has a command of its own and the final value
    // gives the number of items.
    int command = 33000;
    for (int top = 0; top < 12; ++top) {
        QList<CustomMenuItem> nested;
        // The test on top is part of the loop condition: popups 0 to 9 get 15 nested popups each,
        // 150 in all, while 10 and 11 get none.
        for (int inner = 0; top < 10 && inner < 15; ++inner)
            nested << Popup(QStringLiteral("N%1.%2").arg(top).arg(inner), { Command(command++, QStringLiteral("x")) });
        nested << Command(command++, QStringLiteral("T%1").arg(top));
        menu << Popup(QStringLiteral("P%1").arg(top), nested);
    }
    const OptionsMenuDisplay display { QStringLiteral("Big"), {}, {}, {} };
    m_menus.Build(m_options, m_layout, &menu, &display, true, {}, {});

    // A set of addresses, so a popup used in two places would count once and the total would fall
    // short of 12 + 150.
    std::set<const QMenu*> popups;
    int commands = 0;
    for (const QAction* top : m_options.actions()) {
        ASSERT_NE(top->menu(), nullptr);
        popups.insert(top->menu());
        for (const QAction* inner : top->menu()->actions()) {
            if (inner->menu() != nullptr) {
                popups.insert(inner->menu());
                commands += int(inner->menu()->actions().size());
            } else {
                ++commands;
            }
        }
    }
    EXPECT_EQ(m_options.actions().size(), 12);
    EXPECT_EQ(popups.size(), 162u) << "every popup is one of its own";
    // 150 nested commands and one for each of the 12 top popups make 162, the numbers 33000 to
    // 33161.
    EXPECT_EQ(commands, command - 33000);
    // A lower bound, because the pool may hold more popups than this menu uses.
    EXPECT_GE(m_menus.TopPopupCount(), 12);
    EXPECT_GE(m_menus.NestedPopupCount(), 150);
    // Every popup is the pool's, owned by its owner.
    for (const QMenu* popup : popups)
        EXPECT_EQ(popup->parent(), &m_owner);
    // The last command handed out is the one in the last top popup, past all the nested ones.
    Find(m_options, command - 1)->trigger();
    EXPECT_EQ(m_executed, QList<int> { command - 1 });

    // A smaller menu afterwards takes popups the pool already has.
    const int top = m_menus.TopPopupCount();
    const int nested = m_menus.NestedPopupCount();
    const CustomMenu small { Popup(QStringLiteral("One"), { Command(33001, QStringLiteral("&A")) }) };
    m_menus.Build(m_options, m_layout, &small, &display, true, {}, {});
    EXPECT_EQ(Items(m_options), (QStringList { QStringLiteral("> One"), QStringLiteral("  33001 &A") }));
    // Equal counts before and after show that the pool neither grew nor gave up popups for the
    // smaller menu.
    EXPECT_EQ(m_menus.TopPopupCount(), top);
    EXPECT_EQ(m_menus.NestedPopupCount(), nested);
}

} // namespace options_menus_test
} // namespace tw::shell

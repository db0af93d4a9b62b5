/*
 * Checks how a fixed table of shortcuts is matched against a menu, and how the resulting
 * accelerators behave as live shortcuts in a window. Binding walks the menu, keeps the table
 * entries whose command the menu offers, writes the shortcut text into the menu labels and
 * remembers the result for later queries. Tooltips draw on the same texts, so they show a shortcut
 * after the first binding and not before. The second half installs such a table in a window with a
 * text field and a button, because the editing keys must act differently in each.
 */
#include "console/frame/CCommandTexts.h"

#include "console/frame/CommandShortcuts.h"
#include "console/ui/CommandMap.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace c_command_texts_test {

using tw::shell::CCommandTexts;
using tw::shell::CommandShortcuts;
using tw::ui::CommandMap;

constexpr int kRefresh = 32835;
constexpr int kCopy = 57634;
constexpr int kPaste = 57637;
constexpr int kUndo = 57643;
constexpr int kLogfile = 32787;
constexpr int kWindowList = 121;

// Portable text has the same form on each platform and in each language, so the result can be
// compared with literals.
QString KeyText(QKeyCombination key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

// A main menu of the commands given, the last one in a nested submenu.
class MenuWindow : public QWidget {
public:
    // The list must not be empty: its last command is split off for the submenu and the others go
    // into the main popup. The last one also needs its text set by hand, since it has no entry in
    // the popup resource.
    explicit MenuWindow(const QList<int>& commands)
    {
        tw::ui::MenuPopupResource popup { QStringLiteral("&View"), {} };
        for (const int command : commands.first(commands.size() - 1))
            popup.items.append({ command, QStringLiteral("Command %1").arg(command), QString() });
        bar = map.BuildMenuBar({ popup }, this);
        QMenu* nested = bar->actions().first()->menu()->addMenu(QStringLiteral("More"));
        nested->addAction(map.Action(commands.last()));
        map.Action(commands.last())->setText(QStringLiteral("Command %1").arg(commands.last()));
    }

    CommandMap map { this };
    QMenuBar* bar = nullptr;
};

TEST(CCommandTexts, TheTableHoldsOneCommandPerShortcut)
{
    const auto& table = CCommandTexts::Shortcuts();
    ASSERT_EQ(table.size(), std::size_t(45));
    for (const CCommandTexts::Shortcut& shortcut : table) {
        EXPECT_EQ(shortcut.candidates.size(), 1) << KeyText(shortcut.key).toStdString();
        EXPECT_EQ(shortcut.toolTip, nullptr);
    }
    // The index is part of what is checked, as the table's order decides the order of the
    // accelerators. The shown text is kept apart from the key: row 6 is labelled "Alt+Ctrl+R",
    // while Qt writes that key as "Ctrl+Alt+R".
    const struct {
        int index;
        const char* key;
        const char* text; // null: none
        int command;
    } rows[] = {
        { 0, "Alt+A", "Alt+A", 32862 },
        { 6, "Ctrl+Alt+R", "Alt+Ctrl+R", 33987 },
        { 9, "Alt+Home", "Alt+Home", 32857 },
        { 18, "Ctrl+C", "Ctrl+C", kCopy },
        { 19, "Ctrl+Ins", nullptr, kCopy },
        { 21, "F5", "F5", kRefresh },
        { 32, "Shift+Ins", nullptr, kPaste },
        { 34, "Shift+Del", nullptr, 57635 },
        { 36, "Backspace", nullptr, kUndo },
        { 38, "Shift+F6", "Shift+F6", 57681 },
        { 44, "F11", "F11", kWindowList },
    };
    for (const auto& row : rows) {
        const CCommandTexts::Shortcut& shortcut = table[std::size_t(row.index)];
        EXPECT_EQ(KeyText(shortcut.key), QLatin1String(row.key)) << row.index;
        // A null pointer becomes a null string here, which Qt treats as equal to an empty one, so
        // rows without text need no separate branch.
        EXPECT_EQ(QString::fromLatin1(shortcut.text), QString::fromLatin1(row.text)) << row.index;
        EXPECT_EQ(shortcut.candidates.first(), row.command) << row.index;
    }
}

TEST(CCommandTexts, BindingFollowsTheMenuAndRewritesItsLabels)
{
    CCommandTexts texts;
    EXPECT_TRUE(texts.BuildAcceleratorTable().isEmpty());
    MenuWindow window({ kRefresh, kCopy, 0, kPaste, 99999, kLogfile });
    // The second pass binds a menu whose labels already carry shortcut texts; it must give the
    // same labels again, not "Command 32835\tF5\tF5".
    for (int run = 0; run < 2; ++run) {
        const CCommandTexts::AcceleratorTable table = texts.BuildFromMenu(*window.bar);
        // Table order; Ctrl+Insert and Shift+Insert bind beside Ctrl+C and Ctrl+V.
        const CCommandTexts::AcceleratorTable expected = {
            { Qt::ControlModifier | Qt::Key_C, kCopy },
            { Qt::ControlModifier | Qt::Key_Insert, kCopy },
            { Qt::NoModifier | Qt::Key_F5, kRefresh },
            { Qt::ControlModifier | Qt::Key_V, kPaste },
            { Qt::ShiftModifier | Qt::Key_Insert, kPaste },
            { Qt::AltModifier | Qt::Key_G, kLogfile },
        };
        EXPECT_EQ(table, expected) << run;
        EXPECT_EQ(texts.BuildAcceleratorTable(), expected);
        // Labels carry the shortcut text once, however often bound.
        EXPECT_EQ(window.map.Action(kRefresh)->text(), QStringLiteral("Command 32835\tF5"));
        EXPECT_EQ(window.map.Action(kCopy)->text(), QStringLiteral("Command 57634\tCtrl+C"));
        EXPECT_EQ(window.map.Action(kLogfile)->text(), QStringLiteral("Command 32787\tAlt+G"));
        EXPECT_EQ(window.map.Action(99999)->text(), QStringLiteral("Command 99999"));
    }
    // A menu without "Undo" leaves Ctrl+Z and Backspace unbound.
    EXPECT_EQ(texts.GetBoundCommand(35), 0);
    EXPECT_EQ(texts.GetBoundCommand(36), 0);
    EXPECT_EQ(texts.GetBoundCommand(18), kCopy);
    // Valid indexes run from 0 to 44. One past the end and a negative index answer 0, the same as
    // an unbound shortcut.
    EXPECT_EQ(texts.GetBoundCommand(45), 0);
    EXPECT_EQ(texts.GetBoundCommand(-1), 0);
    // The texts also hold commands the menu does not offer.
    EXPECT_EQ(texts.GetShortcutText(kUndo), QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(texts.GetShortcutText(kWindowList), QStringLiteral("F11"));
    EXPECT_EQ(texts.GetShortcutText(99999), QString());

    // A menu that offers "Undo" binds Backspace without modifier.
    MenuWindow withUndo({ kUndo, kCopy });
    const CCommandTexts::AcceleratorTable table = texts.BuildFromMenu(*withUndo.bar);
    EXPECT_TRUE(table.contains(CCommandTexts::Accelerator { Qt::NoModifier | Qt::Key_Backspace, kUndo }));
    // This key was bound by the first menu; 0 here shows that a new binding replaces the old one
    // as a whole.
    EXPECT_EQ(texts.GetBoundCommand(39), 0); // Alt+G: not in this menu
}

TEST(CCommandTexts, ToolTipsTakeTheSecondLineAndTheShortcut)
{
    CCommandTexts texts;
    // Before the first binding no shortcut text is known.
    EXPECT_EQ(texts.GetToolTipText(kRefresh, QStringLiteral("Refreshes the display\nRefresh Now")),
        QStringLiteral("Refresh Now"));
    MenuWindow window({ kRefresh, kCopy });
    // The returned table is not needed; the call is made for the shortcut texts it stores.
    texts.BuildFromMenu(*window.bar);
    // The tip is the part of the prompt after the line break, without trailing blanks, followed by
    // the shortcut in brackets. A prompt without a line break gives no tip, and an empty one
    // leaves just the bracketed shortcut with its leading space. Command 0 gives nothing, whatever
    // the prompt.
    const struct {
        int command;
        const char* prompt;
        const char* expected;
    } rows[] = {
        { kRefresh, "Refreshes the display\nRefresh Now", "Refresh Now (F5)" },
        { kCopy, "Copies the selection\nCopy \t ", "Copy (Ctrl+C)" },
        { kUndo, "Undoes\nUndo", "Undo (Ctrl+Z)" }, // not in the menu
        { kRefresh, "", " (F5)" }, // no string
        { 12345, "Status only", "" },
        { 12345, "Status\nTip", "Tip" },
        { 12345, "", "" },
        { 0, "Status\nTip", "" },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(texts.GetToolTipText(row.command, QLatin1String(row.prompt)), QLatin1String(row.expected))
            << row.command << " " << row.prompt;
    }
    // No 80-character limit.
    const QString longTip(120, QLatin1Char('x'));
    EXPECT_EQ(texts.GetToolTipText(12345, QStringLiteral("s\n") + longTip), longTip);
}

class CommandShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        button->setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        // Keyboard focus and shortcuts work in an active window, so the tests must not start
        // before this one is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        shortcuts.Install(texts.BuildFromMenu(*menu.bar));
    }

    QWidget window;
    // Created without a parent; adding it to the window's layout in SetUp hands its ownership to
    // the window. The same goes for the button.
    QLineEdit* edit = new QLineEdit;
    QPushButton* button = new QPushButton(QStringLiteral("Button"));
    MenuWindow menu { { kUndo, kCopy, kPaste, kRefresh } };
    CCommandTexts texts;
    QList<int> ran;
    CommandShortcuts shortcuts { window, [this](int command) { ran.append(command); } };
};

TEST_F(CommandShortcutsTest, EditingKeysEditInTextWidgetsAndRunCommandsElsewhere)
{
    // Each key must either edit or run a command, not both. In the field, Backspace turns "abc"
    // into "ab" and Shift+Insert pastes to give "abcabc". Ctrl+Z changes nothing there, since
    // setText clears the undo history, but it must not run the undo command either. F5 is no
    // editing key and runs its command even from the field.
    const struct {
        bool inEdit;
        QKeyCombination key;
        int command; // 0: none runs
        const char* text; // the edit's text afterwards
    } rows[] = {
        { true, Qt::NoModifier | Qt::Key_Backspace, 0, "ab" },
        { true, Qt::ControlModifier | Qt::Key_Z, 0, "abc" },
        { true, Qt::ControlModifier | Qt::Key_C, 0, "abc" },
        { true, Qt::ShiftModifier | Qt::Key_Insert, 0, "abcabc" },
        { true, Qt::NoModifier | Qt::Key_F5, kRefresh, "abc" },
        { false, Qt::NoModifier | Qt::Key_Backspace, kUndo, "abc" },
        { false, Qt::ControlModifier | Qt::Key_C, kCopy, "abc" },
        { false, Qt::ShiftModifier | Qt::Key_Insert, kPaste, "abc" },
        { false, Qt::ControlModifier | Qt::Key_Insert, kCopy, "abc" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(KeyText(row.key).toStdString());
        edit->setText(QStringLiteral("abc"));
        edit->selectAll();
        // The copy takes the selection made just above, so it has to come before the deselect.
        if (row.key.key() == Qt::Key_Insert && row.inEdit)
            QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier); // something to paste
        // With the text still selected, Backspace would empty the field and a paste would replace
        // "abc". The cursor at the end makes the outcome "ab" or "abcabc".
        edit->deselect();
        edit->end(false);
        // Cleared after the preparing keystroke, so that just the key under test is counted.
        ran.clear();
        QWidget* target = row.inEdit ? static_cast<QWidget*>(edit) : button;
        target->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }));
        QTest::keyClick(target, row.key.key(), row.key.keyboardModifiers());
        EXPECT_EQ(ran, row.command == 0 ? QList<int>() : QList<int> { row.command });
        EXPECT_EQ(edit->text(), QLatin1String(row.text));
    }
    EXPECT_TRUE(CommandShortcuts::IsEditingKey(Qt::ShiftModifier | Qt::Key_Delete));
    EXPECT_FALSE(CommandShortcuts::IsEditingKey(Qt::NoModifier | Qt::Key_Delete));
    EXPECT_FALSE(CommandShortcuts::IsEditingKey(Qt::AltModifier | Qt::Key_C));
}

TEST_F(CommandShortcutsTest, InstallingAgainReplacesTheShortcuts)
{
    // SetUp has already installed F5 among others. After this call F5 must run nothing, which
    // leaves the F9 command alone in the list.
    shortcuts.Install({ { Qt::NoModifier | Qt::Key_F9, 32876 } });
    button->setFocus();
    QTest::keyClick(button, Qt::Key_F5);
    QTest::keyClick(button, Qt::Key_F9);
    EXPECT_EQ(ran, QList<int> { 32876 });
    EXPECT_EQ(shortcuts.Installed().size(), 1);
}

} // namespace c_command_texts_test

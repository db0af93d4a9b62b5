#pragma once
// CCommandTexts: the console's keyboard shortcuts and the texts of its
// commands. A fixed table of 45 shortcuts names for each the commands it
// may stand for; BuildFromMenu binds each to the first of them that the
// main menu offers, appends the shortcut text to the bound menu items'
// labels after a tab and answers the accelerator table of the bound
// shortcuts. Per command it keeps the shortcut text and an own tooltip
// text, and makes the tooltip of any toolbar button or control: the
// command's text with its shortcut in parentheses.
//
// One for the program, owned by the composition root (GetCommandTexts).
// Every BuildFromMenu binds afresh; the text maps are filled by the first
// and never emptied. UI thread only.

#include <QHash>
#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <array>

class QWidget;

namespace tw::shell {

class CCommandTexts {
public:
    static constexpr int kShortcutCount = 45;

    struct Shortcut {
        QKeyCombination key;
        const char* toolTip; // own tooltip text of the bound commands; null: none
        const char* text; // shown in menus and tooltips; null: none
        QList<int> candidates; // the commands it may stand for, in order
    };

    struct Accelerator {
        QKeyCombination key;
        int command = 0;
        bool operator==(const Accelerator&) const = default;
    };
    using AcceleratorTable = QList<Accelerator>;

    // The shortcut table, in its fixed order.
    static const std::array<Shortcut, kShortcutCount>& Shortcuts();

    // Binds the shortcuts to the commands of `menu` (a menu bar or a menu,
    // walked depth first through its submenus; an action's command is its
    // data()), rewrites the bound items' labels ("Refresh Now\tF5") and
    // answers the accelerator table of the bound shortcuts.
    AcceleratorTable BuildFromMenu(QWidget& menu);
    // The accelerators of the shortcuts bound now, in table order; none
    // before the first binding.
    AcceleratorTable BuildAcceleratorTable() const;
    // The command a shortcut of the table is bound to; 0 when unbound.
    int GetBoundCommand(int shortcut) const;

    // The tooltip of a command: its own tooltip text, else the second line
    // of `prompt` (the command's "status\ntooltip" text), with " (shortcut)"
    // appended after trailing white space is cut when the command has a
    // shortcut text. Empty for command 0.
    QString GetToolTipText(int command, const QString& prompt) const;
    // The shortcut text kept for a command; empty when none.
    QString GetShortcutText(int command) const { return m_shortcutTexts.value(command); }

    // A menu item's own label: its text up to the first tab (what follows
    // is the text of its key).
    static QString LabelOf(const QString& text);
    // The text a menu item of the command shows after a tab for the keys
    // `table` gives it: that of the first of its keys that has one. A key
    // of the shortcut table has the table's text ("Alt+Ctrl+R"); one the
    // table has without a text has none for the command the table gives it
    // (Ctrl+Insert for Copy); any other key has its native text. Empty when
    // no key has a text.
    static QString KeyText(const AcceleratorTable& table, int command);

private:
    void MarkMenuCommands(QWidget& menu);
    void FillTexts();

    std::array<int, kShortcutCount> m_bound {};
    QHash<int, QString> m_toolTips;
    QHash<int, QString> m_shortcutTexts;
};

} // namespace tw::shell

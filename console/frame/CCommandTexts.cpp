/*
 * Binds a fixed table of keys to the commands found in a menu and makes the texts that show those
 * keys. BuildFromMenu clears the bindings, walks the menu to set them and rewrite labels, fills
 * the text maps once, and turns the bindings into an accelerator table. m_bound runs parallel to
 * the shortcut table and uses 0 for unbound. Tooltips read the text maps alone, so they show no
 * shortcut until the first BuildFromMenu.
 */
#include "console/frame/CCommandTexts.h"

#include "console/ui/CommandMap.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace tw::shell {
namespace {

constexpr auto Alt = Qt::AltModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
// Or-ing this with a bare key gives a QKeyCombination, the type the table needs for its keys.
constexpr auto None = Qt::NoModifier;

} // namespace

// A row's index is also its index in m_bound and the number GetBoundCommand takes, so moving rows
// renumbers the shortcuts. Second keys for a command have a null text: Ctrl+C and Ctrl+Insert both
// stand for 57634, but only Ctrl+C is shown.
const std::array<CCommandTexts::Shortcut, CCommandTexts::kShortcutCount>& CCommandTexts::Shortcuts()
{
    // clang-format off
    static const std::array<Shortcut, kShortcutCount> table = { {
        { Alt | Qt::Key_A, nullptr, "Alt+A", { 32862 } },
        { Alt | Qt::Key_E, nullptr, "Alt+E", { 32771 } },
        { Alt | Qt::Key_S, nullptr, "Alt+S", { 32918 } },
        { Alt | Qt::Key_U, nullptr, "Alt+U", { 32888 } },
        { Alt | Qt::Key_K, nullptr, "Alt+K", { 32824 } },
        { Alt | Qt::Key_R, nullptr, "Alt+R", { 33986 } },
        { Alt | Ctrl | Qt::Key_R, nullptr, "Alt+Ctrl+R", { 33987 } },
        { Alt | Qt::Key_Z, nullptr, "Alt+Z", { 32793 } },
        { Alt | Ctrl | Qt::Key_Z, nullptr, "Alt+Ctrl+Z", { 33961 } },
        { Alt | Qt::Key_Home, nullptr, "Alt+Home", { 32857 } },
        { Alt | Ctrl | Qt::Key_C, nullptr, "Alt+Ctrl+C", { 34045 } },
        { Alt | Ctrl | Qt::Key_D, nullptr, "Alt+Ctrl+D", { 32872 } },
        { Alt | Ctrl | Qt::Key_I, nullptr, "Alt+Ctrl+I", { 32883 } },
        { Alt | Ctrl | Qt::Key_N, nullptr, "Alt+Ctrl+N", { 32885 } },
        { Alt | Ctrl | Qt::Key_O, nullptr, "Alt+Ctrl+O", { 32884 } },
        { Alt | Ctrl | Qt::Key_S, nullptr, "Alt+Ctrl+S", { 34293 } },
        { Ctrl | Qt::Key_A, nullptr, "Ctrl+A", { 32785 } },
        { Ctrl | Qt::Key_D, nullptr, "Ctrl+D", { 32786 } },
        { Ctrl | Qt::Key_C, nullptr, "Ctrl+C", { 57634 } },
        { Ctrl | Qt::Key_Insert, nullptr, nullptr, { 57634 } },
        { Ctrl | Qt::Key_F, nullptr, "Ctrl+F", { 32831 } },
        { None | Qt::Key_F5, nullptr, "F5", { 32835 } },
        { Ctrl | Qt::Key_I, nullptr, "Ctrl+I", { 32825 } },
        { Ctrl | Qt::Key_J, nullptr, "Ctrl+J", { 32915 } },
        { Ctrl | Qt::Key_L, nullptr, "Ctrl+L", { 32834 } },
        { Ctrl | Qt::Key_N, nullptr, "Ctrl+N", { 57600 } },
        { Ctrl | Qt::Key_O, nullptr, "Ctrl+O", { 57601 } },
        { Ctrl | Qt::Key_P, nullptr, "Ctrl+P", { 57607 } },
        { Ctrl | Qt::Key_R, nullptr, "Ctrl+R", { 32833 } },
        { Ctrl | Qt::Key_S, nullptr, "Ctrl+S", { 57603 } },
        { Ctrl | Qt::Key_U, nullptr, "Ctrl+U", { 32910 } },
        { Ctrl | Qt::Key_V, nullptr, "Ctrl+V", { 57637 } },
        { Shift | Qt::Key_Insert, nullptr, nullptr, { 57637 } },
        { Ctrl | Qt::Key_X, nullptr, "Ctrl+X", { 57635 } },
        { Shift | Qt::Key_Delete, nullptr, nullptr, { 57635 } },
        { Ctrl | Qt::Key_Z, nullptr, "Ctrl+Z", { 57643 } },
        { None | Qt::Key_Backspace, nullptr, nullptr, { 57643 } },
        { None | Qt::Key_F6, nullptr, "F6", { 57680 } },
        { Shift | Qt::Key_F6, nullptr, "Shift+F6", { 57681 } },
        { Alt | Qt::Key_G, nullptr, "Alt+G", { 32787 } },
        { None | Qt::Key_F7, nullptr, "F7", { 32928 } },
        { None | Qt::Key_F8, nullptr, "F8", { 32778 } },
        { None | Qt::Key_F9, nullptr, "F9", { 32876 } },
        { None | Qt::Key_F10, nullptr, "F10", { 32794 } },
        { None | Qt::Key_F11, nullptr, "F11", { 121 } },
    } };
    // clang-format on
    return table;
}

QString CCommandTexts::LabelOf(const QString& text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

// Takes the command's keys in the order of the given table. For 57634 with Ctrl+Insert before
// Ctrl+C, the first has no text and is passed over, and the answer is "Ctrl+C"; with Ctrl+Insert
// alone it is empty.
QString CCommandTexts::KeyText(const AcceleratorTable& table, int command)
{
    for (const Accelerator& accelerator : table) {
        if (accelerator.command != command)
            continue;
        const auto own = std::find_if(Shortcuts().begin(), Shortcuts().end(),
            [&](const Shortcut& shortcut) { return shortcut.key == accelerator.key; });
        if (own == Shortcuts().end())
            return QKeySequence(accelerator.key).toString(QKeySequence::NativeText);
        if (own->text != nullptr)
            return QLatin1String(own->text);
        // A key without a text is silent only for its own candidates. If the given table assigns
        // Ctrl+Insert to some other command, its native text is shown.
        if (!own->candidates.contains(command))
            return QKeySequence(accelerator.key).toString(QKeySequence::NativeText);
    }
    return {};
}

CCommandTexts::AcceleratorTable CCommandTexts::BuildFromMenu(QWidget& menu)
{
    // Clearing comes first because MarkMenuCommands skips shortcuts that are already bound; old
    // bindings would block the new menu's.
    m_bound.fill(0);
    MarkMenuCommands(menu);
    // The texts depend only on the fixed table, not on the menu, so filling them once is enough.
    if (m_shortcutTexts.isEmpty())
        FillTexts();
    return BuildAcceleratorTable();
}

// The order of the walk decides the binding: the first item with a candidate command takes the
// shortcut, and a later item with the same command finds it taken and keeps its label. An item
// that opens a submenu is only descended into, never bound itself.
void CCommandTexts::MarkMenuCommands(QWidget& menu)
{
    const QList<QAction*> actions = menu.actions();
    for (QAction* action : actions) {
        if (QMenu* submenu = action->menu()) {
            MarkMenuCommands(*submenu);
            continue;
        }
        const int command = ui::CommandMap::CommandOf(action);
        if (action->isSeparator() || command == 0)
            continue;
        QString appended;
        for (int i = 0; i < kShortcutCount; ++i) {
            const Shortcut& shortcut = Shortcuts()[std::size_t(i)];
            if (m_bound[std::size_t(i)] != 0 || !shortcut.candidates.contains(command))
                continue;
            m_bound[std::size_t(i)] = command;
            // The loop goes on after a text is found, so further keys are bound too. For 57635
            // both Ctrl+X and Shift+Delete are bound, while the label shows Ctrl+X.
            if (appended.isNull() && shortcut.text != nullptr)
                appended = QLatin1String(shortcut.text);
        }
        // The old key text is cut first, so a repeated build turns "Refresh Now\tF5" into the same
        // label rather than adding a second F5.
        if (!appended.isNull())
            action->setText(LabelOf(action->text()) + QLatin1Char('\t') + appended);
    }
}

// All candidates get the texts, bound or not. Null texts are skipped, so the Shift+Insert row does
// not wipe out "Ctrl+V" for 57637; of two rows with a text for one command, the later would win.
void CCommandTexts::FillTexts()
{
    for (const Shortcut& shortcut : Shortcuts()) {
        for (const int command : shortcut.candidates) {
            if (shortcut.text != nullptr)
                m_shortcutTexts.insert(command, QLatin1String(shortcut.text));
            if (shortcut.toolTip != nullptr)
                m_toolTips.insert(command, QLatin1String(shortcut.toolTip));
        }
    }
}

CCommandTexts::AcceleratorTable CCommandTexts::BuildAcceleratorTable() const
{
    AcceleratorTable table;
    for (int i = 0; i < kShortcutCount; ++i) {
        // A command appears once for each of its bound keys, so 57637 can have two entries.
        if (m_bound[std::size_t(i)] != 0)
            table.append({ Shortcuts()[std::size_t(i)].key, m_bound[std::size_t(i)] });
    }
    return table;
}

int CCommandTexts::GetBoundCommand(int shortcut) const
{
    // A number outside the table answers 0, the same as an unbound shortcut.
    return shortcut >= 0 && shortcut < kShortcutCount ? m_bound[std::size_t(shortcut)] : 0;
}

// For 57603 and the prompt "Save the document\nSave " the text after the newline is "Save "; the
// trailing space is cut and the result is "Save (Ctrl+S)". The shortcut comes from the fixed
// table, whether or not the current menu bound it.
QString CCommandTexts::GetToolTipText(int command, const QString& prompt) const
{
    if (command == 0)
        return {};
    QString text = m_toolTips.value(command);
    if (text.isNull()) {
        const qsizetype newline = prompt.indexOf(QLatin1Char('\n'));
        text = newline < 0 ? QString() : prompt.mid(newline + 1);
    }
    const QString shortcut = m_shortcutTexts.value(command);
    if (!shortcut.isEmpty()) {
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        text += QStringLiteral(" (") + shortcut + QLatin1Char(')');
    }
    return text;
}

} // namespace tw::shell

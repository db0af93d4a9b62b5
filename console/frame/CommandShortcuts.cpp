/*
 * Turns an accelerator table into window-wide shortcuts and holds them back while a text widget
 * needs the key for editing. Install builds the shortcuts, each of which passes its command to
 * m_run. The event filter on the window acts earlier, when Qt asks through ShortcutOverride
 * whether anyone claims the key, and it claims editing keys if the focus is in a text widget.
 */
#include "console/frame/CommandShortcuts.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace tw::shell {
namespace {

bool IsTextWidget(const QWidget* widget)
{
    if (widget == nullptr)
        return false;
    // Line edits and spin boxes count even when read-only, while the text edits below count only
    // when they can be edited.
    if (qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr)
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    // A text edit's focus lies on its viewport's owner, the edit itself.
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    return false;
}

} // namespace

CommandShortcuts::CommandShortcuts(QWidget& window, RunCommand run)
    : QObject(&window)
    , m_window(window)
    , m_run(std::move(run))
{
    // A text widget that does not claim an editing key itself lets it go on
    // to its window, where this filter claims it before the shortcuts see it.
    m_window.installEventFilter(this);
}

bool CommandShortcuts::IsEditingKey(QKeyCombination key)
{
    // Modifiers are compared exactly: Ctrl+Z is an editing key, but Ctrl+Shift+Z is not and can
    // still run its command.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    switch (key.key()) {
    case Qt::Key_Backspace:
        return modifiers == Qt::NoModifier;
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
        return modifiers == Qt::ControlModifier;
    case Qt::Key_Insert:
        return modifiers == Qt::ControlModifier || modifiers == Qt::ShiftModifier;
    case Qt::Key_Delete:
        return modifiers == Qt::ShiftModifier;
    default:
        return false;
    }
}

void CommandShortcuts::Install(const CCommandTexts::AcceleratorTable& table)
{
    // The old shortcuts go first, because two enabled shortcuts with the same key in one window
    // are ambiguous to Qt and neither would emit activated.
    qDeleteAll(m_shortcuts);
    m_shortcuts.clear();
    m_table = table;
    for (const CCommandTexts::Accelerator& accelerator : table) {
        auto* shortcut = new QShortcut(QKeySequence(accelerator.key), &m_window);
        shortcut->setContext(Qt::WindowShortcut);
        const int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { m_run(command); });
        m_shortcuts.append(shortcut);
    }
}

bool CommandShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEditingKey(key->keyCombination()) && IsTextWidget(QApplication::focusWidget())) {
            // Accepting the override makes Qt deliver the key as an ordinary key press: Ctrl+C in
            // a focused line edit copies there and its shortcut stays silent.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tw::shell

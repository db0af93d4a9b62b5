#pragma once
// The accelerators of a window: one window-wide shortcut per entry of an
// accelerator table (CCommandTexts), each running its command through the
// function given (the frame's command router).
//
// Editing keys stay with text widgets: while a line edit, text edit, spin
// box or editable combo box has the focus, Backspace, Ctrl+C, Ctrl+V,
// Ctrl+X, Ctrl+Z, Ctrl+Insert, Shift+Insert and Shift+Delete edit there and
// run no command; elsewhere in the window their bindings hold.
//
// A child of the window; Install replaces the shortcuts. UI thread only.

#include "console/frame/CCommandTexts.h"

#include <QObject>

#include <functional>

class QShortcut;

namespace tw::shell {

class CommandShortcuts final : public QObject {
    Q_OBJECT

public:
    using RunCommand = std::function<void(int command)>;

    CommandShortcuts(QWidget& window, RunCommand run);

    void Install(const CCommandTexts::AcceleratorTable& table);
    const CCommandTexts::AcceleratorTable& Installed() const { return m_table; }

    // Whether the key edits in a focused text widget.
    static bool IsEditingKey(QKeyCombination key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    RunCommand m_run;
    CCommandTexts::AcceleratorTable m_table;
    QList<QShortcut*> m_shortcuts;
};

} // namespace tw::shell

#pragma once
// The window shown while the console waits for an outside editor: a line of
// text and Cancel. It closes by itself when the editor ends; Cancel or
// Escape stops the wait and leaves the editor running.

#include <QDialog>

class QProcess;

namespace tw::definitions {

class EditorWaitDialog final : public QDialog {
    Q_OBJECT

public:
    EditorWaitDialog(QWidget* parent, QProcess& editor);

    // True when the editor has ended (at once when it already had), false
    // when the user stopped waiting.
    bool Wait();

private:
    QProcess& m_editor;
};

} // namespace tw::definitions

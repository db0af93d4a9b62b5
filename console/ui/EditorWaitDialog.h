#pragma once
// The window shown while the console waits for an outside editor
// (template 1906): the application's icon, a line of text and Cancel. It
// closes by itself when the editor ends after working for a while. Cancel
// or Escape stops the wait and leaves the editor running. The console
// stays busy (wait cursor) during the wait, and the parent is disabled.
//
// An editor command that ends within the launcher time of the wait's start
// (a launcher such as "xdg-open" hands the file to another program and
// ends) has not finished the editing: the window then stays, says so and
// offers Done beside Cancel, and only Done ends the wait as finished.
// UI thread only.

#include "console/ui/CBaseDialog.h"

#include "platform/posix/UniqueFd.h"

#include <QTimer>

#include <sys/types.h>

#include <chrono>

class QLabel;
class QProcess;
class QPushButton;
class QSocketNotifier;

namespace tw::ui {

class EditorWaitDialog final : public CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 1906;
    static constexpr std::chrono::milliseconds kLauncherTime { 2000 };

    // `editor` has been started and must outlive the dialog. A launcher
    // time of 0 takes every editor that ends for one that finished.
    EditorWaitDialog(QWidget* parent, QProcess& editor, std::chrono::milliseconds launcherTime = kLauncherTime);
    // The same for an editor process started otherwise, known by its id;
    // its end is seen whoever reaps it. When the process cannot be watched
    // the window stays until Cancel.
    EditorWaitDialog(QWidget* parent, pid_t editor, std::chrono::milliseconds launcherTime = kLauncherTime);
    ~EditorWaitDialog() override;

    // True when the editing is over: the editor ended after the launcher
    // time, or the user pressed Done. False when the user stopped waiting.
    bool Wait();

private:
    EditorWaitDialog(QWidget* parent, std::chrono::milliseconds launcherTime);
    bool HasEditorEnded() const;
    void OnEditorFinished();
    // The editor handed the file on: the user says when the editing is over.
    void AskForDone();

    QProcess* m_editor = nullptr;
    tw::UniqueFd m_processFd; // a pidfd of the editor known by its id
    bool m_processGone = false; // that editor had ended before it was watched
    QSocketNotifier* m_processEnd = nullptr;
    QTimer m_launcherTimer;
    QLabel* m_text;
    QPushButton* m_done;
};

} // namespace tw::ui

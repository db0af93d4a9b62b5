/*
 * Watches an editor process through one of two sources, a QProcess signal or a socket notifier on
 * a pidfd, and turns its end into the dialog's result. Both lead to OnEditorFinished, where the
 * launcher timer decides: still running means the user is asked, expired means the dialog accepts.
 * Wait makes the same decision for an editor that ended before the dialog was shown. AskForDone
 * stops the timer, so from then on the result comes from the buttons.
 */
#include "console/ui/EditorWaitDialog.h"

#include "console/ui/BusyState.h"
#include "platform/posix/ProcessFd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace tw::ui {

EditorWaitDialog::EditorWaitDialog(QWidget* parent, QProcess& editor, std::chrono::milliseconds launcherTime)
    : EditorWaitDialog(parent, launcherTime)
{
    m_editor = &editor;
    connect(m_editor, &QProcess::finished, this, &EditorWaitDialog::OnEditorFinished);
}

EditorWaitDialog::EditorWaitDialog(QWidget* parent, pid_t editor, std::chrono::milliseconds launcherTime)
    : EditorWaitDialog(parent, launcherTime)
{
    // A pidfd turns readable when the process ends, reaped or not, so the
    // wait needs no polling and leaves the reaping to the process's owner.
    m_processFd = openProcessFd(editor);
    if (!m_processFd.isValid()) {
        // errno is read directly after the failed call. ESRCH means that no such process exists,
        // which HasEditorEnded reports as ended; after any other failure it reports a running
        // editor.
        m_processGone = errno == ESRCH;
        return;
    }
    m_processEnd = new QSocketNotifier(m_processFd.get(), QSocketNotifier::Read, this);
    connect(m_processEnd, &QSocketNotifier::activated, this, [this] {
        // A pidfd stays readable once the process has ended, so an enabled notifier would fire
        // again on each turn of the event loop.
        m_processEnd->setEnabled(false);
        OnEditorFinished();
    });
}

EditorWaitDialog::EditorWaitDialog(QWidget* parent, std::chrono::milliseconds launcherTime)
    : CBaseDialog(IDD, parent, nullptr)
    , m_text(new QLabel(QStringLiteral("KOR is currently waiting for the external editor to exit.  "
                                       "Please close the editor window to continue."),
          this))
    , m_done(new QPushButton(QStringLiteral("Done"), this))
{
    setWindowTitle(QStringLiteral("Editor"));
    SetResizable(false);
    KeepBusyState();

    auto* icon = new QLabel(this);
    icon->setPixmap(LargeApplicationIcon());
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 48);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(m_done, IDOK);
    SetControlId(cancel, IDCANCEL);
    m_done->hide();

    auto* message = new QHBoxLayout;
    message->addWidget(icon, 0, Qt::AlignTop);
    message->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_done);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    // The window follows its layout's size, so it adapts when AskForDone changes the text and
    // shows Done.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(message);
    layout->addLayout(buttons);

    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The timer serves as a clock only: its timeout is not connected, and the code just asks
    // whether it is active. With a time of 0 it never starts.
    m_launcherTimer.setSingleShot(true);
    m_launcherTimer.setInterval(launcherTime);
    if (launcherTime.count() > 0)
        m_launcherTimer.start();
}

EditorWaitDialog::~EditorWaitDialog() = default;

bool EditorWaitDialog::Wait()
{
    const CBusyCursor busy;
    // The editor's end is only reported from the event loop, so it cannot
    // slip between this test and exec().
    if (HasEditorEnded()) {
        // AskForDone stops the timer, so a notification arriving during exec would accept at once,
        // without the user pressing Done.
        if (m_processEnd != nullptr)
            m_processEnd->setEnabled(false);
        if (!m_launcherTimer.isActive())
            return true;
        AskForDone();
    }
    return exec() == QDialog::Accepted;
}

bool EditorWaitDialog::HasEditorEnded() const
{
    if (m_editor != nullptr)
        return m_editor->state() == QProcess::NotRunning;
    if (m_processGone)
        return true;
    // The zero timeout makes this a test that does not block; a result of 1 means the descriptor
    // is readable.
    pollfd ended { m_processFd.get(), POLLIN, 0 };
    return m_processFd.isValid() && ::poll(&ended, 1, 0) == 1;
}

void EditorWaitDialog::OnEditorFinished()
{
    if (m_launcherTimer.isActive())
        AskForDone();
    else
        accept();
}

void EditorWaitDialog::AskForDone()
{
    m_launcherTimer.stop();
    m_text->setText(QStringLiteral("The editor has been opened by another program.  Save the file there, "
                                   "then press Done to take the text back, or Cancel to leave it unchanged."));
    m_done->show();
    m_done->setDefault(true);
}

} // namespace tw::ui

#pragma once
// Starts the desktop's programs for the console: the browser or viewer that
// "xdg-open" picks, the mail program, the user's editors, the applications a
// result is displayed with. A command is an argument vector, the program
// first (found on PATH unless it holds a slash), and never goes through a
// shell. Standard input is /dev/null. UI thread only.
//
// The console owns one real opener (ProcessOpener); tests hand in a
// recording one (tests/RecordedOpener.h).

#include "base/Result.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;

namespace tw::desktop {

class DesktopOpener {
public:
    DesktopOpener();
    // Ends (SIGKILL) and reaps every kept program still running.
    virtual ~DesktopOpener();
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    // Starts the program in `folder` (empty: the console's working folder)
    // and does not wait for it. Fails with the system's error number: ENOENT
    // for a program that is not found or an empty command.
    virtual Status Start(const QStringList& command, const QString& folder) = 0;

    // Starts the program as a child the caller watches (its end, its exit
    // code) and owns. Deleting a running QProcess kills it: a caller that
    // stops watching hands it to Keep. Fails as Start.
    virtual Result<std::unique_ptr<QProcess>> Launch(const QStringList& command) = 0;

    // Keeps a started program the caller no longer watches: its object goes
    // once the program has ended, or with the opener, which ends it then.
    // Signals the caller connected stay connected.
    void Keep(std::unique_ptr<QProcess> program);

private:
    std::vector<QPointer<QProcess>> m_kept;
};

// A QProcess's child-process modifier: in the started program, before its
// exec, every descriptor but standard input, output and error is marked
// close-on-exec, so the program holds none of the console's files and
// sockets, and every signal is at its default and none blocked.
void ClearInheritedState();

} // namespace tw::desktop

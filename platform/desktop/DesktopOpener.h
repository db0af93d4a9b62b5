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

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace tw::desktop {

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;

    // Starts the program in `folder` (empty: the console's working folder)
    // and does not wait for it. Fails with the system's error number: ENOENT
    // for a program that is not found or an empty command.
    virtual Status Start(const QStringList& command, const QString& folder) = 0;

    // Starts the program as a child the caller watches (its end, its exit
    // code) and owns. Deleting a running QProcess kills it: a caller that
    // stops watching leaves it to delete itself when it ends. Fails as Start.
    virtual Result<std::unique_ptr<QProcess>> Launch(const QStringList& command) = 0;
};

} // namespace tw::desktop

#pragma once
// What CDosCommandDef::Run needs of the console: the folder an empty start
// folder means, the boxes shown over the main window, the wait for a
// program the definition waits for, and the opener that keeps a program the
// user stopped waiting for. The references must outlive the run.

#include <QString>

#include <functional>

class QProcess;

namespace tw {
class MessageBoxPresenter;
}

namespace tw::desktop {
class DesktopOpener;
}

namespace tw::tools {

struct DosCommandStart {
    // The console's temporary folder.
    QString temporaryFolder;
    MessageBoxPresenter& boxes;
    // Blocks until the started program ends (true) or the user stops
    // waiting (false; the program goes on). The program is running when
    // the wait starts.
    std::function<bool(QProcess& program)> waitFor;
    desktop::DesktopOpener& opener;
};

} // namespace tw::tools

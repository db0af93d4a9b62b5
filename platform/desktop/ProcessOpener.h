#pragma once
// The desktop opener of the console program. Start spawns the program with
// SpawnSettings: its arguments in UTF-8, in a process group of its own,
// inheriting no descriptor of the console but standard input, output and
// error on /dev/null; a started program is reaped as soon as it ends (its
// pidfd tells the event loop; where the system gives no pidfd, at the next
// Start), and at the latest when the opener goes if it has ended by then
// (one still running is left to run).
// Launch starts a QProcess whose program inherits no descriptor of the
// console but standard input, output and error.

#include "platform/desktop/DesktopOpener.h"

#include "platform/posix/UniqueFd.h"

#include <sys/types.h>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace tw::desktop {

class ProcessOpener final : public DesktopOpener {
public:
    ProcessOpener();
    ~ProcessOpener() override;

    Status Start(const QStringList& command, const QString& folder) override;
    Result<std::unique_ptr<QProcess>> Launch(const QStringList& command) override;

private:
    struct Started {
        pid_t pid = 0;
        UniqueFd processFd; // readable once the program has ended
        std::unique_ptr<QSocketNotifier> ended;
    };

    void reapStarted();
    void reapEnded(pid_t pid);

    std::vector<Started> m_started;
};

} // namespace tw::desktop

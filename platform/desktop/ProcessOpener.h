#pragma once
// The desktop opener of the console program. Start spawns the program with
// SpawnSettings: its arguments in UTF-8, in a process group of its own,
// inheriting no descriptor of the console but standard input, output and
// error on /dev/null; a started program that has ended is reaped at the
// next Start and when the opener goes (one still running is left to run).
// Launch starts a QProcess whose program inherits no descriptor of the
// console but standard input, output and error.

#include "platform/desktop/DesktopOpener.h"

#include <sys/types.h>

#include <vector>

namespace tw::desktop {

class ProcessOpener final : public DesktopOpener {
public:
    ProcessOpener() = default;
    ~ProcessOpener() override;

    Status Start(const QStringList& command, const QString& folder) override;
    Result<std::unique_ptr<QProcess>> Launch(const QStringList& command) override;

private:
    void reapStarted();

    std::vector<pid_t> m_started;
};

} // namespace tw::desktop

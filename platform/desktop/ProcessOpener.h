#pragma once
// The desktop opener of the console program: QProcess, started detached for
// Start.

#include "platform/desktop/DesktopOpener.h"

namespace tw::desktop {

class ProcessOpener final : public DesktopOpener {
public:
    Status Start(const QStringList& command, const QString& folder) override;
    Result<std::unique_ptr<QProcess>> Launch(const QStringList& command) override;
};

} // namespace tw::desktop

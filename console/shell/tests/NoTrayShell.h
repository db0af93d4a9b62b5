#pragma once
// A desktop without a notification area, for frames in tests and
// benchmarks: every icon request is refused.

#include "console/ui/TrayShell.h"

namespace tw::shell::test {

class NoTrayShell final : public ui::TrayShell {
public:
    bool IsAvailable() const override { return false; }
    bool AddIcon(unsigned, const QIcon&, const QString&, MouseHandler) override { return false; }
    bool ModifyTip(unsigned, const QString&) override { return false; }
    bool DeleteIcon(unsigned) override { return false; }
};

} // namespace tw::shell::test

#pragma once
// A message-box presenter for benchmarks and tests that show no box: every
// box is dropped and every question answered No.

#include "console/core/MessageBoxPresenter.h"

namespace tw::test {

class SilentBoxes final : public MessageBoxPresenter {
public:
    void showWarning(const QString&, const QString&) override { }
    void showError(const QString&, const QString&) override { }
    void showInformation(const QString&, const QString&) override { }
    BoxAnswer ask(const QString&, const QString&, BoxButtons) override { return BoxAnswer::No; }
};

} // namespace tw::test

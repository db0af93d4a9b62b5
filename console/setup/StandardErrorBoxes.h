#pragma once
// The message boxes of a program without windows: each box becomes the line
// "<caption>: <text>" on the standard error, its line breaks as blanks. No
// one is there to answer a question, so each is answered No, as closing its
// box would.

#include "console/core/MessageBoxPresenter.h"

namespace tw::setup {

class StandardErrorBoxes final : public MessageBoxPresenter {
public:
    void showWarning(const QString& caption, const QString& text) override { print(caption, text); }
    void showError(const QString& caption, const QString& text) override { print(caption, text); }
    void showInformation(const QString& caption, const QString& text) override { print(caption, text); }
    BoxAnswer ask(const QString& caption, const QString& text, BoxButtons) override
    {
        print(caption, text);
        return BoxAnswer::No;
    }

private:
    static void print(const QString& caption, const QString& text);
};

} // namespace tw::setup

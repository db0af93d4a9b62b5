#pragma once
// The console program's message boxes: modal Qt message boxes over the
// active window, their texts shown as plain text. UI thread only.

#include "console/core/MessageBoxPresenter.h"

#include <QMessageBox>

namespace tw {

class WidgetMessageBoxes final : public MessageBoxPresenter {
public:
    void showWarning(const QString& caption, const QString& text) override;
    void showError(const QString& caption, const QString& text) override;
    void showInformation(const QString& caption, const QString& text) override;
    BoxAnswer ask(const QString& caption, const QString& text, BoxButtons buttons) override;

private:
    static void show(QMessageBox::Icon icon, const QString& caption, const QString& text);
};

} // namespace tw

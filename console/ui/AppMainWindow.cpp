/*
 * Get and Set share one function-local QPointer, created at first use, which does not own the
 * window.
 */
#include "console/ui/AppMainWindow.h"

namespace tw::ui {
namespace {

QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget* AppMainWindow::Get()
{
    return mainWindow();
}

void AppMainWindow::Set(QWidget* window)
{
    mainWindow() = window;
}

} // namespace tw::ui

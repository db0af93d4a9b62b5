/*
 * Turns a dialog into a page embedded in its parent, and takes Enter and Escape before they can
 * act on a dialog.
 */
#include "console/ui/WizardPage.h"

#include "console/ui/CBaseDialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tw::ui {

void WizardPage::MakePage(CBaseDialog& page)
{
    page.setWindowFlags(Qt::Widget);
    page.DisableGeometrySave();
    page.HideSizeGrip();
    page.KeepBusyState();
}

bool WizardPage::KeepDialogKeys(QWidget* page, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With any other control focused, or a disabled button, Enter does nothing but is still
        // consumed.
        if (auto* button = qobject_cast<QPushButton*>(page->focusWidget()); button != nullptr && button->isEnabled())
            button->click();
        event->accept();
        return true;
    case Qt::Key_Escape:
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace tw::ui

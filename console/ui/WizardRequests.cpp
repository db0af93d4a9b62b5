/*
 * Reaches the window that holds a page through parentWidget(): one request is posted as an event,
 * the other is a direct call.
 */
#include "console/ui/WizardRequests.h"

#include "console/ui/CBaseWizardDialog.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>

namespace tw::ui {

void PostSensitivityUpdate(QWidget* window)
{
    QWidget* parent = window != nullptr ? window->parentWidget() : nullptr;
    if (parent == nullptr)
        return;
    // postEvent takes ownership of the event and returns at once; the parent handles it later,
    // from the event loop.
    QCoreApplication::postEvent(parent,
        new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::Sensitivity), 0, 0));
}

void ActivateWizardPage(QWidget* page)
{
    if (page == nullptr)
        return;
    if (auto* wizard = qobject_cast<CBaseWizardDialog*>(page->parentWidget()))
        wizard->SetActivePageByWnd(page);
}

} // namespace tw::ui

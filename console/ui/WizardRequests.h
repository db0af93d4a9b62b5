#pragma once
// Requests a window or page makes of the window that holds it. UI thread only.

class QWidget;

namespace tw::ui {

// Posts "RegisteredMessage::Sensitivity" (wParam 0, lParam 0) to the
// window's parent, which then re-evaluates which of its controls and
// buttons are enabled. Nothing for a window without a parent.
void PostSensitivityUpdate(QWidget* window);

// Asks the page's parent wizard (CBaseWizardDialog) to show the page;
// nothing when the parent is no wizard.
void ActivateWizardPage(QWidget* page);

} // namespace tw::ui

#pragma once
// What the wizard dialog asks of each of its pages, beside being a dialog.
// Both page bases (CBaseWizardPage, CBaseJockWizardPage) carry it.

class QKeyEvent;
class QWidget;

namespace tw::ui {

class CBaseDialog;

class WizardPage {
public:
    virtual ~WizardPage() = default;

    // Takes the data of the page's controls into the page, checking them,
    // before the wizard leaves the page; false keeps the page shown. A page
    // whose controls need no check accepts.
    virtual bool TakeData() { return true; }

    // Whether the page's data are complete; a page that refuses usually
    // shows its message after making itself the current page (Activate).
    virtual bool Validate() = 0;

protected:
    // A page is a child window that saves no geometry, shows no size grip
    // and leaves the busy state to its wizard.
    static void MakePage(CBaseDialog& page);

    // Enter and Escape inside a page close nothing and press no default
    // button: Enter presses only a push button that has the focus. True when
    // the key was one of them (the page's key handling then ends).
    static bool KeepDialogKeys(QWidget* page, QKeyEvent* event);
};

} // namespace tw::ui

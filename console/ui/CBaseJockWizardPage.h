#pragma once
// A page of a CBaseWizardDialog on the base dialog with command bars: the
// same as CBaseWizardPage (no geometry of its own, Enter and Escape close
// nothing, Validate given by derived pages), and able to carry the
// "Standard" toolbar above its controls. UI thread only.

#include "console/ui/CBaseJockDialog.h"
#include "console/ui/WizardPage.h"

#include <QList>
#include <QPointer>

namespace tw::ui {

class CBaseJockWizardPage : public CBaseJockDialog, public WizardPage {
    Q_OBJECT

public:
    CBaseJockWizardPage(quint32 templateId, QWidget* parent);

    // Makes this page its wizard's current page.
    void Activate();

    // Notes the page's child windows (in window order), then adds the
    // "Standard" toolbar without a gripper; nothing is moved. The option
    // flag of the original command bars has no counterpart here.
    void CreateToolbar(const ToolbarResource& toolbar, bool option);
    // CreateToolbar, the bars placed, and every noted child moved down by the
    // bars' offset (their height plus 4); the layout is captured again.
    void PlaceToolbar(const ToolbarResource& toolbar, bool option);
    // The same, except that the named control's bottom stays: it loses the
    // offset in height. The control rectangles are captured again.
    void PlaceToolbarShrinking(const ToolbarResource& toolbar, int controlId);
    // CreateToolbar and only the named control moved down by the offset.
    void PlaceToolbarAbove(const ToolbarResource& toolbar, int controlId);

    const QList<QPointer<QWidget>>& Children() const { return m_children; }

public slots:
    void accept() override { }
    void reject() override { }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Places the bars and returns their offset.
    int PlaceBars();

    QList<QPointer<QWidget>> m_children;
};

} // namespace tw::ui

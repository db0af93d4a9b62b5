/*
 * Lets a wizard page carry a toolbar above its controls. The three placing methods share one
 * sequence: note the children, build the bar, place it, shift controls by the offset, and capture
 * the rectangles again from the shifted places. They differ in which controls give way.
 */
#include "console/ui/CBaseJockWizardPage.h"

#include "console/ui/WizardRequests.h"

#include <QKeyEvent>

namespace tw::ui {

CBaseJockWizardPage::CBaseJockWizardPage(quint32 templateId, QWidget* parent)
    : CBaseJockDialog(templateId, parent, nullptr)
{
    MakePage(*this);
}

void CBaseJockWizardPage::keyPressEvent(QKeyEvent* event)
{
    if (!KeepDialogKeys(this, event))
        CBaseJockDialog::keyPressEvent(event);
}

void CBaseJockWizardPage::Activate()
{
    ActivateWizardPage(this);
}

void CBaseJockWizardPage::CreateToolbar(const ToolbarResource& toolbar, bool)
{
    // The children are noted before the new toolbar exists, so it is never shifted with them. A
    // toolbar from an earlier call is noted, but BuildCommandBar deletes it and its QPointer turns
    // null, which the placing loops skip.
    m_children.clear();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        m_children.append(child);
    BuildCommandBar(toolbar);
}

int CBaseJockWizardPage::PlaceBars()
{
    RepositionBars(false);
    return ComputeToolBarOffset();
}

void CBaseJockWizardPage::PlaceToolbar(const ToolbarResource& toolbar, bool option)
{
    CreateToolbar(toolbar, option);
    const int offset = PlaceBars();
    for (const QPointer<QWidget>& child : std::as_const(m_children)) {
        if (child)
            child->move(child->pos() + QPoint(0, offset));
    }
    SetToolBarOffset(offset);
    CaptureLayout();
    CaptureControlRects(true);
}

void CBaseJockWizardPage::PlaceToolbarShrinking(const ToolbarResource& toolbar, int controlId)
{
    CreateToolbar(toolbar, true);
    const int offset = PlaceBars();
    QWidget* shrinking = GetDlgItem(controlId);
    for (const QPointer<QWidget>& child : std::as_const(m_children)) {
        if (!child)
            continue;
        // Only the top edge moves: with an offset of 30, a control at top 10 and 100 high ends at
        // top 40 and 70 high.
        if (child == shrinking)
            child->setGeometry(child->geometry().adjusted(0, offset, 0, 0));
        else
            child->move(child->pos() + QPoint(0, offset));
    }
    CaptureControlRects(false);
}

void CBaseJockWizardPage::PlaceToolbarAbove(const ToolbarResource& toolbar, int controlId)
{
    CreateToolbar(toolbar, true);
    const int offset = PlaceBars();
    if (QWidget* control = GetDlgItem(controlId))
        control->move(control->pos() + QPoint(0, offset));
    CaptureControlRects(false);
}

} // namespace tw::ui

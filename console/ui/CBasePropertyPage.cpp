/*
 * Turns a dialog into a tab page that can put off its layout while its size keeps changing. OnSize
 * either starts the single-shot timer or calls Resize directly; both ways end in Resize, which
 * runs the base layout and then announces the redraw.
 */
#include "console/ui/CBasePropertyPage.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>

namespace tw::ui {

CBasePropertyPage::CBasePropertyPage(quint32 templateId, const QString& caption, QWidget* parent)
    : CBaseDialog(templateId, parent, nullptr)
{
    // Replaces the dialog's window flags, so the page is embedded in its parent.
    setWindowFlags(Qt::Widget);
    setWindowTitle(caption);
    DisableGeometrySave();
    HideSizeGrip();
    KeepBusyState();
    SetResizeFractions(ResizeTable::Fractions::Thirds);
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(kResizeDelayMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &CBasePropertyPage::Resize);
}

QSize CBasePropertyPage::sizeHint() const
{
    if (layout() == nullptr && TemplateSize().isValid())
        return TemplateSize();
    return CBaseDialog::sizeHint();
}

void CBasePropertyPage::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setMinimumSize(0, 0);
}

void CBasePropertyPage::OnSize()
{
    // There are no captured rectangles to lay out from yet.
    if (!IsLayoutCaptured())
        return;
    if (m_bResizeAtOnce)
        Resize();
    else
        m_resizeTimer.start();
}

void CBasePropertyPage::Resize()
{
    // Drops a layout still waiting, which would otherwise repeat this one.
    m_resizeTimer.stop();
    CBaseDialog::OnSize();
    shell::RegisteredMessageEvent redraw(shell::MessageRegistry::type(shell::RegisteredMessage::Redraw), 0, 0);
    QCoreApplication::sendEvent(this, &redraw);
}

void CBasePropertyPage::keyPressEvent(QKeyEvent* event)
{
    // A dialog would close itself on Escape; a page is not closed on its own.
    QWidget::keyPressEvent(event);
}

} // namespace tw::ui

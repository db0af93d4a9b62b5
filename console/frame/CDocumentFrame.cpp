/*
 * Opens a document window in an MDI area and later takes it through its close, telling the window
 * registry at both ends. Place moves the window from its unique_ptr to a sub-window and leaves the
 * registry pointer, definition and slot in it. closeEvent uses that pointer to mark, unmark or
 * remove the window. Other events are offered to the message map before QWidget sees them.
 */
#include "console/frame/CDocumentFrame.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tw::shell {

CDocumentFrame::CDocumentFrame(QWidget* parent)
    : QWidget(parent)
{
}

Status CDocumentFrame::Place(std::unique_ptr<CDocumentFrame> window, QMdiArea& area, WindowRegistry& windows,
    WindowKind kind, const QString& definition)
{
    // Registered first, so that a refused window never shows in the area.
    const Result<OpenWindow> added = windows.Add(window.get(), kind, &window->Commands(), definition);
    if (!added)
        return added.status();
    // A refusal above deletes the window with its unique_ptr; from here the sub-window takes over
    // ownership through Qt's parent link.
    CDocumentFrame* frame = window.release();
    frame->m_registry = &windows;
    frame->m_definition = added->definition;
    frame->m_slot = added->slot;
    const SubWindowStyle style = frame->Style();
    QMdiSubWindow* sub = area.addSubWindow(frame, style.flags);
    if (style.deleteOnClose)
        sub->setAttribute(Qt::WA_DeleteOnClose);
    if (style.fixedSize.isValid())
        sub->setFixedSize(style.fixedSize);
    // Definition() and Slot() already answer for the new window, so an override may read them
    // here.
    frame->OnInitialUpdate();
    if (style.minimised)
        sub->showMinimized();
    else
        sub->show();
    return Status::ok();
}

bool CDocumentFrame::event(QEvent* event)
{
    return m_messages.Dispatch(event) || QWidget::event(event);
}

void CDocumentFrame::closeEvent(QCloseEvent* event)
{
    const bool registered = m_registry != nullptr && m_registry->Find(this) != nullptr;
    if (registered)
        m_registry->SetClosing(this, true);
    const QEvent::Type saveGeometry = MessageRegistry::type(RegisteredMessage::SaveGeometry);
    for (QWidget* child : findChildren<QWidget*>()) {
        RegisteredMessageEvent save(saveGeometry, 0, 0);
        QCoreApplication::sendEvent(child, &save);
    }
    if (!OnClosing()) {
        event->ignore();
        if (registered)
            m_registry->SetClosing(this, false);
        return;
    }
    event->accept();
    if (registered)
        m_registry->Remove(this);
    // With the pointer cleared, a further close event skips the registry calls.
    m_registry = nullptr;
    m_slot = -1;
}

} // namespace tw::shell

/*
 * Drives one QSystemTrayIcon through add, change and delete. m_added is the gate: a second add
 * fails while an icon is up, and tip changes, deletes and clicks take effect only between a
 * successful AddIcon and DeleteIcon. Activations become TrayMouseEvent values and go to the
 * handler with the stored id.
 */
#include "console/ui/QtTrayShell.h"

namespace tw::ui {

QtTrayShell::QtTrayShell()
{
    QObject::connect(&m_icon, &QSystemTrayIcon::activated, &m_icon, [this](QSystemTrayIcon::ActivationReason reason) {
        // Drops activations outside that span, and those for an icon added with an empty handler,
        // as calling an empty std::function throws.
        if (!m_added || !m_handler)
            return;
        TrayMouseEvent event = TrayMouseEvent::Other;
        if (reason == QSystemTrayIcon::Context)
            event = TrayMouseEvent::RightButtonUp;
        else if (reason == QSystemTrayIcon::DoubleClick)
            event = TrayMouseEvent::LeftDoubleClick;
        m_handler(m_iconId, event);
    });
}

bool QtTrayShell::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTrayShell::AddIcon(unsigned iconId, const QIcon& icon, const QString& tip, MouseHandler handler)
{
    if (m_added || !IsAvailable())
        return false;
    m_iconId = iconId;
    m_handler = std::move(handler);
    m_icon.setIcon(icon);
    m_icon.setToolTip(tip);
    m_icon.show();
    m_added = m_icon.isVisible();
    return m_added;
}

bool QtTrayShell::ModifyTip(unsigned iconId, const QString& tip)
{
    if (!m_added || iconId != m_iconId)
        return false;
    m_icon.setToolTip(tip);
    return true;
}

bool QtTrayShell::DeleteIcon(unsigned iconId)
{
    if (!m_added || iconId != m_iconId)
        return false;
    m_icon.hide();
    m_added = false;
    m_handler = nullptr;
    return true;
}

} // namespace tw::ui

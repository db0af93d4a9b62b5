/*
 * Fades out a picture of a window: the constructor grabs the image, shows it over the target and
 * starts the timer, and each tick lowers the opacity until the popup closes and so deletes itself.
 */
#include "console/guiservices/CFadeWnd.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace tw::ui {

CFadeWnd::CFadeWnd(QWidget* target, std::uint32_t durationMs, std::uint32_t startOpacity)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
            | Qt::WindowDoesNotAcceptFocus)
    , m_image(target->grab())
    // Below 5 the step count would be 0 and the period a division by zero.
    , m_opacity(std::max<int>(static_cast<int>(startOpacity & 0xFF), kStep))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()));
    setWindowOpacity(m_opacity / 255.0);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this)
            OnSetFocus(old);
    });
    // Spreads the duration over the steps: 400 ms from opacity 100 gives 100 / 5 = 20 steps of 20
    // ms.
    m_timer.setInterval(static_cast<int>(durationMs / static_cast<std::uint32_t>(m_opacity / kStep)));
    connect(&m_timer, &QTimer::timeout, this, &CFadeWnd::OnTimer);
    show();
    m_timer.start();
}

void CFadeWnd::OnTimer()
{
    // Tested before the step, so opacity never goes negative: from 7 one tick gives 2 and the next
    // closes.
    if (m_opacity < kStep) {
        m_timer.stop();
        close();
        return;
    }
    m_opacity -= kStep;
    setWindowOpacity(m_opacity / 255.0);
}

void CFadeWnd::OnSetFocus(QWidget* lost)
{
    // Null when no widget of this application had the focus.
    if (lost != nullptr)
        lost->setFocus();
}

void CFadeWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
}

} // namespace tw::ui

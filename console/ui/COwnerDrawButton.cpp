/*
 * Plays a bitmap strip on a button: LoadBitmaps checks and stores the strips, the timer advances
 * the frame number, and paintEvent turns frame and button state into a source rectangle. A change
 * between enabled and disabled is noticed only in paintEvent, which then stops or restarts the
 * timer. An empty m_first marks a button with nothing to draw.
 */
#include "console/ui/COwnerDrawButton.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QPainter>

namespace tw::ui {

COwnerDrawButton::COwnerDrawButton(QWidget* parent)
    : QPushButton(parent)
    , m_timer(this)
{
    setFlat(true);
    connect(&m_timer, &QTimer::timeout, this, &COwnerDrawButton::OnTick);
}

void COwnerDrawButton::Clear()
{
    // OnTick divides by m_frames, which becomes 0 here, so the timer must not go on running.
    m_timer.stop();
    m_first.reset();
    m_second.reset();
    m_frame = m_frames = m_framesPerSecond = m_frameWidth = m_frameHeight = 0;
    unsetCursor();
}

bool COwnerDrawButton::LoadBitmaps(int bitmapId, int secondBitmapId, int framesPerSecond, int frameCount, bool stretch,
    bool replaceBackground, int cursorId)
{
    Clear();
    // The strips stay in locals until every check has passed, so a failure leaves the button as
    // Clear() left it.
    auto first = std::make_unique<CPaletteBitmap>();
    if (!first->Load(bitmapId))
        return false;
    std::unique_ptr<CPaletteBitmap> second;
    if (secondBitmapId != 0) {
        second = std::make_unique<CPaletteBitmap>();
        if (!second->Load(secondBitmapId))
            return false;
    }
    // A first strip 320 pixels wide and a second of 32 give 10 frames.
    if (frameCount == 0 && second && second->Width() > 0)
        frameCount = first->Width() / second->Width();
    // Both divide below: a zero would end the program, a negative one animate nothing.
    if (framesPerSecond <= 0 || frameCount <= 0)
        return false;

    if (replaceBackground) {
        const QColor face = SysColor(tw::syscolors::BtnFace);
        first->ReplaceColor(0, 0, face);
        if (second)
            second->ReplaceColor(0, 0, face);
    }
    m_frames = frameCount;
    m_framesPerSecond = framesPerSecond;
    // Integer division drops a remainder: 100 pixels in 3 frames give 33 each, and the last column
    // is not shown.
    m_frameWidth = first->Width() / frameCount;
    m_frameHeight = first->Height();
    m_stretch = stretch;
    m_first = std::move(first);
    m_second = std::move(second);
    if (cursorId != 0)
        setCursor(LoadCursorResource(cursorId));
    // 12 frames per second give 1000 / 12 = 83 milliseconds.
    m_timer.setInterval(1000 / m_framesPerSecond);
    if (m_frames > 1)
        m_timer.start();
    update();
    return true;
}

void COwnerDrawButton::OnTick()
{
    m_frame = (m_frame + 1) % m_frames;
    update();
}

void COwnerDrawButton::paintEvent(QPaintEvent*)
{
    if (!m_first)
        return;
    const CPaletteBitmap* bitmap = m_first.get();
    int sourceX = m_frame * m_frameWidth;
    int sourceY = 0;
    if (!isEnabled() && m_timer.isActive()) {
        m_timer.stop();
        m_frame = 0;
        // sourceX was worked out from the old frame above, so it is reset along with m_frame.
        sourceX = 0;
    } else if (isEnabled() && !m_timer.isActive() && m_frames > 1) {
        m_timer.start();
    }

    // Pressed and focused frames would lie below the strip; a strip of one
    // row shows its frame in every state.
    const int pressedY = 2 * m_frameHeight;
    const int focusedY = m_frameHeight;
    if (isDown()) {
        // With frames 20 high the pressed row starts at 40 and needs a strip of at least 60 rows;
        // a shorter one falls back to row 0.
        sourceY = pressedY + m_frameHeight <= m_first->Height() ? pressedY : 0;
    } else if (hasFocus()) {
        sourceY = focusedY + m_frameHeight <= m_first->Height() ? focusedY : 0;
    } else if (!isEnabled() && m_second) {
        // Reached only when the button is neither down nor focused. The second strip is cut with
        // the first strip's frame size.
        bitmap = m_second.get();
        sourceX = 0;
    }

    QPainter painter(this);
    if (m_stretch)
        bitmap->DrawStretched(painter, 0, 0, width(), height(), sourceX, sourceY, m_frameWidth, m_frameHeight);
    else
        bitmap->Draw(painter, (width() - m_frameWidth) / 2, (height() - m_frameHeight) / 2, m_frameWidth, m_frameHeight,
            sourceX, sourceY);
}

} // namespace tw::ui

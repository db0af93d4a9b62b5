#pragma once
// COffscreenDC: double buffering for painting. Over a painter and the box
// it paints (its clip box), it gives a painter on a pixmap of that box in
// the target's coordinates; when it goes, the picture is copied to the
// target at the box. On a printer it paints on the target directly.
// Lives for one paint; the target painter must outlive it. UI thread only.

#include <QPainter>
#include <QPixmap>

namespace tw::ui {

class COffscreenDC {
public:
    COffscreenDC(QPainter& target, const QRect& box);
    ~COffscreenDC();
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

    QPainter& painter() { return m_offscreen ? m_painter : m_target; }
    const QRect& box() const { return m_box; }

private:
    QPainter& m_target;
    QRect m_box;
    bool m_offscreen;
    QPixmap m_pixmap;
    QPainter m_painter;
};

// The name the list-report code knows it by.
using CMemoryDC = COffscreenDC;

} // namespace tw::ui

#pragma once
// A static control that shows a BMP picture (CDib): at its natural size,
// centred, when it is smaller than the area in both directions; otherwise
// scaled to fit with its aspect ratio kept. Without a picture two
// diagonal lines cross the area. The area is the control's contents less a
// 1-pixel margin, painted white. UI thread only.

#include "console/ui/CDib.h"

#include <QFrame>

class QIODevice;

namespace tw::ui {

class CDibStatic : public QFrame {
    Q_OBJECT

public:
    explicit CDibStatic(QWidget* parent = nullptr);

    // Opens the file and loads it; false when it cannot be opened or read.
    bool LoadFile(const QString& path);
    // Reads a picture from the device's position (CDib::Read) and repaints;
    // true when something was read. A refused file leaves the control empty.
    bool Load(QIODevice& file);
    bool IsValid() const { return m_dib.IsValid(); }
    // Frees the picture (the control then shows the empty state on its
    // next repaint).
    void Free() { m_dib.Free(); }
    void Redraw() { update(); }
    const CDib& Dib() const { return m_dib; }

    // Where a picture of that size is drawn in the area.
    static QRect PictureRect(const QSize& picture, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDib m_dib;
};

} // namespace tw::ui

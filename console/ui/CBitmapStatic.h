#pragma once
// A static control that shows a bitmap resource (NumberedResources.h) on
// the dialog's background: one colour of the bitmap (white or grey 192, as
// callers pass it) is drawn in the background colour, and while the control
// is disabled the bitmap is drawn embossed in grey with that colour as white,
// so that it drops out. Where the bitmap sits follows the placement:
//   0 top left, 2 top right, 4 left middle, 6 right middle,
//   8 bottom left, 10 bottom right, any other value (1 included) centred.
// UI thread only.

#include <QColor>
#include <QFrame>
#include <QImage>

#include <optional>

namespace tw::ui {

class CBitmapStatic : public QFrame {
    Q_OBJECT

public:
    explicit CBitmapStatic(QWidget* parent = nullptr);

    // Loads the bitmap resource id with `mapped` (none: no colour mapped)
    // drawn as the background. Without the resource the control shows
    // nothing and its size is 0.
    void SetBitmap(int id, std::optional<QColor> mapped);
    void SetPlacement(int placement)
    {
        m_nPlacement = placement;
        update();
    }

    // The top-left corner of a bitmap of that size in a client area of that
    // size; halves are taken towards minus infinity.
    static QPoint BitmapPosition(int placement, const QSize& client, const QSize& bitmap);

    QSize BitmapSize() const { return { m_nWidth, m_nHeight }; }
    const QImage& Bitmap() const { return m_hBitmap; }
    const QImage& DisabledBitmap() const { return m_hBitmapDisabled; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_hBitmap;
    QImage m_hBitmapDisabled;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPlacement = 1;
};

} // namespace tw::ui

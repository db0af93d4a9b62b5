#pragma once
// CBitmapTipButton: a flat push button with a bitmap resource
// (console/ui/NumberedResources.h) left of, right of, above or below its
// caption, or alone in the middle. The bitmap's colours are mapped to the
// classic button colours when it is loaded (console/ui/core/ButtonBitmap.h):
// the standard black, greys and white, or one chosen colour that becomes
// the button face. Only palette bitmaps of up to 8 bits per pixel with a
// full colour table load. UI thread only.

#include "console/ui/CFlatButton.h"

#include <QImage>

#include <optional>

namespace tw::ui {

class CBitmapTipButton : public CFlatButton {
    Q_OBJECT

public:
    enum Align { BitmapLeft = 0, BitmapRight = 1, BitmapAbove = 2, BitmapBelow = 3, BitmapAlone = 4 };

    explicit CBitmapTipButton(QWidget* parent = nullptr);
    CBitmapTipButton(const QString& text, QWidget* parent = nullptr);

    // The bitmap, the colour that becomes the face (none: the standard
    // mapping) and the placement. False, and no bitmap, when the resource
    // is missing or refused.
    bool SetBitmap(int id, std::optional<QColor> mapped, int align);
    // The same, keeping the mapped colour.
    bool SetBitmap(int id, int align);
    bool SetBitmapDefault(int id) { return SetBitmap(id, BitmapLeft); }
    bool SetBitmapTransparent(int id, const QColor& transparent) { return SetBitmap(id, transparent, BitmapLeft); }
    // Loads the bitmap resource into bitmap with the button's colour
    // mapping; false, and bitmap empty, when it is missing or refused.
    bool LoadMappedBitmap(QImage& bitmap, int id) const;
    // Places the bitmap and the caption for the button's size and the
    // alignment; the button does it itself as it is resized.
    void Layout();

    const QImage& Bitmap() const { return m_bitmap; }
    // Where the bitmap and the caption go, relative to the content area.
    QRect BitmapRect() const { return m_bitmapRect; }
    QRect TextRect() const { return m_textRect; }

signals:
    // The pointer moved over the button, with or without a button down.
    void mouseMoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void DrawContent(QPainter& painter, const QRect& content) override;
    QRect FocusRect(const QRect& rect, bool pressed) const override;

private:
    int m_align = BitmapLeft;
    QImage m_bitmap;
    std::optional<QColor> m_mapped;
    QRect m_bitmapRect;
    QRect m_textRect;
    QSize m_margin { 5, 5 };
};

} // namespace tw::ui

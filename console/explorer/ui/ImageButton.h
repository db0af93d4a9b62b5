#pragma once
// CImageButton: a push button that draws itself: an icon or a bitmap, its
// text, or both, its pushed, disabled, default and focus states, and on
// request a small triangle of a colour of its own in its top-left corner.
//
// Layout. In auto layout (the start) the image sits centred when there is
// no text and at the image margin from the left otherwise, centred
// vertically, and the text is centred in the space right of the image and
// the text margin (centred in the button without an image). Setting a
// position turns auto layout off; a coordinate of -1 is then centred.
// Setting a margin turns it on again. A pushed button draws image and text
// one pixel right and down. A disabled button draws the disabled bitmap and
// the text embossed. A default button has a black frame around a face one
// pixel smaller. The focus rectangle lies 3 pixels inside the face, or a
// quarter of the smaller side when that side is under 16 pixels.
//
// Images are numbered resources (console/ui/NumberedResources.h). Setters
// repaint. UI thread only.

#include <QIcon>
#include <QImage>
#include <QPushButton>

class QPainter;

namespace tw::explorer {

class CImageButton : public QPushButton {
    Q_OBJECT

public:
    // The states of one drawing: pushed, disabled, has the focus.
    struct ItemState {
        bool selected = false;
        bool disabled = false;
        bool focus = false;
    };

    explicit CImageButton(QWidget* parent = nullptr);

    // The icon of that number drawn at that size; the bitmap goes. False
    // when there is no such icon.
    bool SetIcon(int resourceId, int width, int height);
    // Two copies of the bitmap scaled to the size; with mapColour, pixels of
    // fromColour become the button face in the first copy and white in the
    // second (the disabled bitmap). The icon goes. False, with nothing
    // changed, when the bitmap cannot be read.
    bool SetBitmap(int resourceId, int width, int height, const QColor& fromColour, bool mapColour);
    bool SetBitmap(int resourceId, int width, int height);
    bool SetBitmap(int resourceId, int width, int height, const QColor& fromColour);
    // At the bitmap's own size, mapped.
    bool SetBitmap(int resourceId, const QColor& fromColour);

    void SetCornerMarker(const QColor& colour);
    // Draws the default frame and makes the button its dialog's default
    // one (or no longer); returns the previous flag.
    bool SetDefault(bool isDefault);
    // Return the previous margin or position.
    int SetImageMargin(int pixels);
    int SetTextMargin(int pixels);
    QPoint SetImagePosition(int x, int y);
    QPoint SetTextPosition(int x, int y);

    bool IsAutoLayout() const { return m_autoLayout; }
    const QImage& Bitmap() const { return m_bitmap; }
    const QImage& DisabledBitmap() const { return m_disabledBitmap; }
    QSize ImageSize() const { return m_imageSize; }

    // Draws the whole button in `rect` (its client area) for those states.
    void DrawItem(QPainter& painter, const QRect& rect, ItemState state) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasImage() const { return !m_icon.isNull() || !m_bitmap.isNull(); }

    bool m_autoLayout = true;
    QPoint m_imagePosition;
    QPoint m_textPosition;
    int m_imageMargin = 8;
    int m_textMargin = 8;
    QIcon m_icon;
    QImage m_bitmap;
    QImage m_disabledBitmap;
    QSize m_imageSize { 0, 0 };
    bool m_cornerMarker = false;
    QColor m_markerColour;
    bool m_default = false;
};

} // namespace tw::explorer

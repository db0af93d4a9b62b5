#pragma once
// CMyXTButton: the console's push button. Dialogs set it up once with
// SetupButton: centred content, the themed look, an image margin of 8 and,
// for a button without text, the image alone (the two-row layout, gap 0).
// Buttons show no tooltip.

#include <QColor>
#include <QPushButton>

namespace tw::ui {

class CMyXTButton : public QPushButton {
    Q_OBJECT

public:
    // Extended styles: drawn through the platform's visual style; image
    // and text in two rows, one above the other.
    enum XButtonStyle : unsigned { BS_XT_WINXP_COMPAT = 0x1000, BS_XT_TWOROWS = 0x4 };

    explicit CMyXTButton(QWidget* parent = nullptr);
    // A button with its text.
    CMyXTButton(const QString& text, QWidget* parent);

    // The console's style and, with a non-zero id, the bitmap resource of
    // that number as the image at its natural size. An id that names no
    // image leaves the button without one. A button without text is named
    // for assistive technology by what its picture stands for
    // (ButtonPictureName), unless it has an accessible name already.
    void SetupButton(int imageId);
    // The image step of SetupButton alone.
    void SetButtonIcon(int imageId);
    // The same with the pixels of `transparent` left out.
    void SetButtonIcon(int imageId, const QColor& transparent);
    // Accepted and ignored: the console's buttons show no tooltip.
    void SetTooltipText(const QString& text);

    unsigned GetXButtonStyle() const { return m_xButtonStyle; }
    int GetImageGap() const { return m_imageGap; }
    int GetBorderGap() const { return m_borderGap; }

private:
    unsigned m_xButtonStyle = 0;
    int m_imageGap = 4;
    int m_borderGap = 4;
};

} // namespace tw::ui

/*
 * Gives a push button its style flags, gaps and picture. SetupButton sets the flags and passes a
 * non-zero image id to SetButtonIcon, which decodes the bitmap resource and sizes the icon to it.
 */
#include "console/ui/CMyXTButton.h"

#include "console/ui/NumberedResources.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>

namespace tw::ui {

CMyXTButton::CMyXTButton(QWidget* parent)
    : QPushButton(parent)
{
}

CMyXTButton::CMyXTButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

void CMyXTButton::SetupButton(int imageId)
{
    m_xButtonStyle = BS_XT_WINXP_COMPAT;
    m_borderGap = 8;
    // The text is looked at only now, so a caption has to be set before this call; one set later
    // leaves the two-row flag and the zero gap in place.
    if (text().isEmpty()) {
        m_imageGap = 0;
        m_xButtonStyle |= BS_XT_TWOROWS;
        // The picture is all the button shows; it shows no tooltip either,
        // so a screen reader would only call it "button".
        if (accessibleName().isEmpty())
            setAccessibleName(ButtonPictureName(imageId));
    }
    if (imageId != 0)
        SetButtonIcon(imageId);
    update();
}

void CMyXTButton::SetButtonIcon(int imageId)
{
    const QImage image = QImage::fromData(LoadBitmapResource(imageId));
    // An id without a readable image returns early, which keeps an icon set before.
    if (image.isNull())
        return;
    setIcon(QPixmap::fromImage(image));
    setIconSize(image.size());
}

void CMyXTButton::SetButtonIcon(int imageId, const QColor& transparent)
{
    const QImage image = QImage::fromData(LoadBitmapResource(imageId));
    if (image.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(transparent));
    setIcon(pixmap);
    setIconSize(image.size());
}

void CMyXTButton::SetTooltipText(const QString&) { }

} // namespace tw::ui

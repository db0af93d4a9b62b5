/*
 * Picks a bitmap by colour depth, composes it into a pixmap on the first paint and copies that
 * pixmap on later ones.
 */
#include "console/access/ui/LoginPictureStatic.h"

#include "console/ui/NumberedResources.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScreen>

namespace tw::shell {

CLoginPictureStatic::CLoginPictureStatic(QWidget* parent, QString programFolder, ScreenDepth screenDepth)
    : QWidget(parent)
    , m_programFolder(std::move(programFolder))
    , m_screenDepth(std::move(screenDepth))
{
    // Qt then doesn't erase the control before painting, so paintEvent has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage CLoginPictureStatic::choosePicture() const
{
    const QImage builtIn = QImage::fromData(ui::LoadBitmapResource(ui::IDB_LOGIN), "BMP");
    const int depth = m_screenDepth ? m_screenDepth() : screen()->depth();
    if (depth <= 7)
        return builtIn;
    const QString name = depth == 8 ? QStringLiteral("Login_256.bmp") : QStringLiteral("Login_many.bmp");
    const QImage fromFile(QDir(m_programFolder).filePath(name), "BMP");
    return fromFile.isNull() ? builtIn : fromFile;
}

void CLoginPictureStatic::BuildPicture()
{
    // The pixmap keeps the size the control had when it was built; a later resize doesn't rebuild
    // it.
    if (!m_picture.isNull())
        return;
    const QImage picture = choosePicture();
    m_picture = QPixmap(size());
    // A new pixmap holds whatever memory it got; around a smaller picture the
    // control shows its background.
    m_picture.fill(palette().color(backgroundRole()));
    QPainter painter(&m_picture);
    // A negative offset clips both sides: a picture 120 wide in a control 96 wide starts at (96 -
    // 120) / 2 = -12.
    painter.drawImage(QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2), picture);
}

void CLoginPictureStatic::paintEvent(QPaintEvent*)
{
    BuildPicture();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace tw::shell

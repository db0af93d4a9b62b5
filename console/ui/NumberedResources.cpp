#include "console/ui/NumberedResources.h"

#include <QFile>
#include <QPixmap>

namespace tw::ui {

QByteArray LoadBitmapResource(int id)
{
    QFile file(QStringLiteral(":/tarnwell/bitmap%1.bmp").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QIcon LoadIconResource(int id)
{
    return QIcon(QStringLiteral(":/tarnwell/icon%1.png").arg(id));
}

QCursor LoadCursorResource(int id)
{
    const QPixmap picture(QStringLiteral(":/tarnwell/cursor%1.png").arg(id));
    if (picture.isNull())
        return QCursor(Qt::ForbiddenCursor);
    // Every cursor of the set has its hot spot in the middle.
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

} // namespace tw::ui

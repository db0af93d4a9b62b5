/*
 * Turns resource numbers into Qt objects. Bitmaps, icons, cursors and toolbar layouts are read
 * from files whose names contain the number, while button names and menus are built in code from
 * switches. LoadBitmapResource supplies the bytes for both the masked pictures and the toolbar
 * images, and its empty result for a missing file becomes a null image that those callers check
 * for.
 */
#include "console/ui/NumberedResources.h"

#include "console/ui/core/ToolbarResourceFormat.h"

#include <QBitmap>
#include <QFile>
#include <QPixmap>

namespace tw::ui {

QByteArray LoadBitmapResource(int id)
{
    QFile file(QStringLiteral(":/tarnwell/bitmap%1.bmp").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ButtonPictureName(int id)
{
    switch (id) {
    case IDB_ADD:
        return QStringLiteral("Add");
    case IDB_ADD_ALL:
        return QStringLiteral("Add All");
    case IDB_REMOVE:
        return QStringLiteral("Remove");
    case IDB_REMOVE_ALL:
        return QStringLiteral("Remove All");
    case IDB_FILTER:
        return QStringLiteral("Filter");
    // The caption of the dialog the button opens.
    case IDB_ACCESS:
        return QStringLiteral("Access Control");
    default:
        return {};
    }
}

QPixmap LoadMaskedBitmapResource(int id)
{
    const QImage bitmap = QImage::fromData(LoadBitmapResource(id), "BMP");
    if (bitmap.isNull())
        return {};
    QPixmap picture = QPixmap::fromImage(bitmap);
    // The mask picks out pixels that are exactly magenta, and these become transparent; a near
    // miss such as (254, 0, 255) stays visible.
    picture.setMask(QBitmap::fromImage(bitmap.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
    return picture;
}

QIcon LoadIconResource(int id)
{
    // Nothing is checked here: QIcon loads the file on demand, so a missing one is not reported to
    // the caller.
    return QIcon(QStringLiteral(":/tarnwell/icon%1.png").arg(id));
}

std::optional<ToolbarResource> LoadToolbarResource(int id)
{
    QFile file(QStringLiteral(":/tarnwell/toolbar%1.bin").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const Result<ToolbarLayoutRecord> layout = ParseToolbarResource(file.readAll());
    const QImage images = QImage::fromData(LoadBitmapResource(id), "BMP");
    // Layout and images are only useful together, so failure of either gives no toolbar at all
    // rather than a partial one.
    if (!layout || images.isNull())
        return std::nullopt;
    ToolbarResource toolbar;
    toolbar.imageSize = layout->buttonSize;
    toolbar.images = images;
    // Keeps the layout's order of commands, as the position in this list is what relates an item
    // to the rest of the layout.
    for (int command : layout->commands)
        toolbar.items.append({ command, QString() });
    return toolbar;
}

std::optional<MenuResource> LoadMenuResource(int id)
{
    switch (id) {
    case IDR_TRAY:
        return MenuResource { { QString(), { { 32916, QStringLiteral("&Open KOR"), QString() } } } };
    case 170: { // the main frame's context menu, "&Full" and "&Runtime"
        const auto item = [](int command, const char* text) {
            return MenuItemResource { command, QString::fromLatin1(text), QString() };
        };
        // A default-constructed item stands for a separator line.
        const MenuItemResource separator;
        const QList<MenuItemResource> windows { item(57650, "&Cascade"), item(57651, "&Tile"),
            item(57649, "&Arrange Icons"), item(33720, "F&ull Size"), item(33541, "Cl&ose All Windows"),
            item(121, "&Window List"), separator, item(33657, "Alarms") };
        // Both popups start from the same window commands. QList copies on write, so the items
        // appended to this one do not show up in the list the second popup starts from.
        MenuPopupResource full { QStringLiteral("&Full"), windows };
        full.items << item(32876, "&Display Cycler") << item(32888, "&Full Screen") << item(32787, "&Logfile")
                   << separator << item(32869, "&Save Session") << item(32840, "Sa&ve Current Display") << separator
                   << item(32778, "Settin&gs...");
        MenuPopupResource runtime { QStringLiteral("&Runtime"), windows };
        runtime.items << item(32888, "&Full Screen") << item(32787, "&Logfile") << separator
                      << item(32869, "&Save Session");
        return MenuResource { full, runtime };
    }
    default:
        return std::nullopt;
    }
}

QCursor LoadCursorResource(int id)
{
    const QPixmap picture(QStringLiteral(":/tarnwell/cursor%1.png").arg(id));
    // A null picture has no usable size for a hot spot, so the platform cursor is returned first.
    // Otherwise a 32 x 32 picture gets its hot spot at (16, 16).
    if (picture.isNull())
        return QCursor(Qt::ForbiddenCursor);
    // Every cursor of the set has its hot spot in the middle.
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

} // namespace tw::ui

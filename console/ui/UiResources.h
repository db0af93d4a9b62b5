#pragma once
// Menus and toolbars as data: what a dialog or frame hands to the toolkit to
// build its menu bar, context menus and toolbars.
//
// Command ids are those of the console's commands; 0 marks a separator. A
// prompt is "status text\ntooltip": the part before the newline is the
// status tip, the part after it the tooltip.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace tw::ui {

struct MenuItemResource {
    int command = 0; // 0: separator
    QString text; // with '&' before the mnemonic
    QString prompt;
};

struct MenuPopupResource {
    QString title;
    QList<MenuItemResource> items;
};

using MenuResource = QList<MenuPopupResource>;

struct ToolbarItemResource {
    int command = 0; // 0: separator
    QString prompt;
};

struct ToolbarResource {
    QSize imageSize { 16, 15 };
    // The button images side by side, one per button that is not a
    // separator, in the order of the items.
    QImage images;
    QList<ToolbarItemResource> items;

    // The image of the n-th button (separators not counted); null when the
    // strip has none.
    QImage image(int n) const
    {
        const QRect cell(n * imageSize.width(), 0, imageSize.width(), imageSize.height());
        return images.rect().contains(cell) ? images.copy(cell) : QImage();
    }
};

} // namespace tw::ui

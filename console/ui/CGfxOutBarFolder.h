#pragma once
// The records of the outlook bar: its folders and their items. The bar owns
// them; a folder's child window belongs to the bar's owner.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace tw::ui {

struct CGfxOutBarItem {
    int image = -1; // index into the image list of the current view
    QString text; // may be null: a zero-sized label
    std::uint32_t data = 0;
    bool selected = false; // marked by the owner
};

struct CGfxOutBarFolder {
    QString name; // may be null
    std::uint32_t data = 0; // chosen by the owner
    std::vector<CGfxOutBarItem> items;
    QPointer<QWidget> child; // null for a folder of items; not owned
};

} // namespace tw::ui

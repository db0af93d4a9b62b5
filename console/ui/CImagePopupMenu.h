#pragma once
// A context menu that shows beside each command the image the same command
// has on a toolbar resource, flat, with an image square left of the text.
//
// The owner appends its items (AppendMenu, addMenu for submenus), loads a
// toolbar's images (LoadToolbarImages), converts the items (RemapMenu on
// the menu itself), has them enabled by its command router's update pass
// (UpdateCommandStates) and tracks the menu (TrackPopupMenu), which hands
// the chosen command to the router like a click on a frame's menu item.
// One object serves one tracking; records and image mappings only grow
// while it lives. Item texts are cut to kMaxItemText UTF-16 units, a
// character the cut would halve left out whole. UI thread only.

#include "console/ui/UiResources.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPixmap>

#include <memory>
#include <optional>
#include <vector>

class QStyleOptionMenuItem;

namespace tw::ui {

class MenuCommandOwner;

class CImagePopupMenu : public QMenu {
public:
    // Record kinds of entries without a command of their own.
    enum ItemKind {
        ItemKindNestedPopup = -2, // opens a submenu below the first level
        ItemKindSeparator = -3,
        ItemKindTopPopup = -4, // an entry of the menu itself that opens a submenu
    };

    struct MenuItemRecord {
        int image = -1; // index into the images, -1 when none; a kind repeats itself
        int id = 0; // command id or kind
        QString text; // "--" for a separator
    };

    struct ImageMapEntry {
        int image = 0;
        quint16 command = 0;
    };

    static constexpr int kMaxItemText = 127;

    explicit CImagePopupMenu(QWidget* parent = nullptr);
    ~CImagePopupMenu() override;

    // Makes the bold form of the menu font, used for the default item.
    bool CreateBoldFont();
    // Takes the images of the numbered toolbar: the image size becomes its
    // button size and each command on it gets the image of its button.
    // False when the toolbar is missing or damaged; items then show no image.
    bool LoadToolbarImages(int toolbarId);
    bool LoadToolbarImages(const ToolbarResource& toolbar);
    void AddImageMapping(int image, int command);
    // The image of the first mapping of the command, else -1.
    int FindImage(int command) const;
    MenuItemRecord* AddItemRecord(const QString& text, int idOrKind);

    // Appends a command item (0: a separator) with the command id in its data.
    QAction* AppendMenu(int command, const QString& text);
    // Converts the menu and its submenus to this menu's drawing; items
    // already converted are left as they are.
    void RemapMenu(QMenu* menu);
    // Enables and checks the items of the menu and its submenus through the
    // owner's update pass (a frame's router, a control's own commands): a
    // command nobody takes is disabled.
    void UpdateCommandStates(QMenu* menu, MenuCommandOwner& owner);
    // Shows the menu at `screenPos`; a chosen command goes to `owner`.
    // Returns the chosen action, null when none.
    QAction* TrackPopupMenu(const QPoint& screenPos, MenuCommandOwner& owner);

    // The size of a converted item; `inThisMenu` tells an entry of this menu
    // from one of a submenu.
    QSize MeasureItem(const QStyleOptionMenuItem& item, bool inThisMenu) const;
    void DrawItem(QPainter& painter, const QStyleOptionMenuItem& item, const MenuItemRecord& record) const;

    // The record of a converted item; null for any other action.
    const MenuItemRecord* RecordOf(const QAction* action) const;
    QSize ImageSize() const { return m_imageSize; }

private:
    void drawTopPopup(QPainter& painter, const QStyleOptionMenuItem& item, const QString& text) const;

    std::optional<QFont> m_boldFont;
    QFont m_menuFont;
    QSize m_imageSize { 20, 20 };
    QList<QPixmap> m_images;
    // Captured once; later changes of the system colours are not followed.
    QColor m_menuText;
    QColor m_highlightText;
    QColor m_menu;
    QColor m_highlight;
    QColor m_buttonHighlight;
    QColor m_buttonShadow;
    QColor m_grayText;
    std::vector<std::unique_ptr<MenuItemRecord>> m_records;
    QHash<const QAction*, MenuItemRecord*> m_recordOf;
    QList<ImageMapEntry> m_imageMap;
    QStyle* m_style;
    int m_depth = 0;
};

} // namespace tw::ui

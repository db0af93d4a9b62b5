/*
 * Draws a menu and its submenus through a style of its own, which asks the menu for item sizes and
 * for the drawing of items that have a record. LoadToolbarImages fills the images and the command
 * mapping, and RemapMenu then makes one record per item and looks up its image at that moment, so
 * images have to be loaded before the items are converted. At paint time the style finds the
 * action under an item's rectangle, gets its record and passes it to DrawItem. Choosing an item
 * ends in TrackPopupMenu, which passes the command to the owner.
 */
#include "console/ui/CImagePopupMenu.h"

#include "console/core/WholeCharacters.h"
#include "console/ui/CommandMap.h"
#include "console/ui/DrawingHelpers.h"
#include "console/ui/MenuCommandOwner.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace tw::ui {
namespace {

using namespace tw::syscolors;

// Toolbar pixels of exactly this opaque colour become fully transparent; a shade that differs by
// one step stays as it is.
const QColor kToolbarTransparent(192, 192, 192);

// Hands the measuring and drawing of converted items to their menu.
class ImageMenuStyle final : public QProxyStyle {
public:
    // The style keeps a reference to the menu and is built while the menu is still being
    // constructed, so this constructor must not call into it.
    explicit ImageMenuStyle(const CImagePopupMenu& menu)
        : m_menu(menu)
    {
    }

    // Menu items are measured by the menu whether or not they have a record; drawControl below is
    // the one that falls back to the base style for items without one.
    QSize sizeFromContents(
        ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item != nullptr)
            return m_menu.MeasureItem(*item, widget == &m_menu);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const auto* menu = qobject_cast<const QMenu*>(widget);
        if (element == CE_MenuItem && item != nullptr && menu != nullptr) {
            // The style option does not carry the QAction, so the action is found by the centre of
            // the item's rectangle. A point with no action gives null, which has no record, and
            // the base style draws.
            const CImagePopupMenu::MenuItemRecord* record = m_menu.RecordOf(menu->actionAt(item->rect.center()));
            if (record != nullptr) {
                m_menu.DrawItem(*painter, *item, *record);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Flat: the items fill the menu inside its one-pixel frame.
        if (metric == PM_MenuHMargin || metric == PM_MenuVMargin)
            return 0;
        if (metric == PM_MenuPanelWidth)
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    const CImagePopupMenu& m_menu;
};

// The part of an item text before its first tab, and the part after it.
std::pair<QString, QString> splitAtTab(const QString& text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return { text, QString() };
    return { text.left(tab), text.mid(tab + 1) };
}

} // namespace

CImagePopupMenu::CImagePopupMenu(QWidget* parent)
    : QMenu(parent)
    , m_menuFont(QApplication::font("QMenu"))
    , m_menuText(SysColor(MenuText))
    , m_highlightText(SysColor(HighlightText))
    , m_menu(SysColor(Menu))
    , m_highlight(SysColor(Highlight))
    , m_buttonHighlight(SysColor(BtnHighlight))
    , m_buttonShadow(SysColor(BtnShadow))
    , m_grayText(SysColor(GrayText))
    , m_style(new ImageMenuStyle(*this))
{
    // QWidget::setStyle does not take ownership, so making the style a child of the menu is what
    // gets it deleted.
    m_style->setParent(this);
    CreateBoldFont();
}

CImagePopupMenu::~CImagePopupMenu() = default;

// Derives the bold font from m_menuFont, so it has to run after that member is set; the
// constructor does this once.
bool CImagePopupMenu::CreateBoldFont()
{
    QFont bold = m_menuFont;
    bold.setWeight(QFont::Bold);
    m_boldFont = bold;
    return true;
}

bool CImagePopupMenu::LoadToolbarImages(int toolbarId)
{
    const std::optional<ToolbarResource> toolbar = LoadToolbarResource(toolbarId);
    return toolbar && LoadToolbarImages(*toolbar);
}

bool CImagePopupMenu::LoadToolbarImages(const ToolbarResource& toolbar)
{
    // Refused before anything changes: the earlier image size, images and mappings stay in force.
    if (toolbar.imageSize.isEmpty() || toolbar.images.isNull())
        return false;
    m_imageSize = toolbar.imageSize;
    // ARGB32 has one QRgb per pixel, which the cast of the scan line below relies on, and an alpha
    // channel to take the transparency. The conversion gives a separate image, so the caller's
    // resource is not altered.
    QImage strip = toolbar.images.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            if (line[x] == kToolbarTransparent.rgb())
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    int image = 0;
    // An item with command 0 has no cell in the strip, so the image index advances only for real
    // commands. With images 16 wide, the commands 10, 0, 11 take the cells at x 0 and x 16 for 10
    // and 11.
    for (const ToolbarItemResource& item : toolbar.items) {
        if (item.command == 0)
            continue;
        const QRect cell(image * m_imageSize.width(), 0, m_imageSize.width(), m_imageSize.height());
        m_images.append(QPixmap::fromImage(strip.copy(cell)));
        AddImageMapping(image, item.command);
        ++image;
    }
    return true;
}

void CImagePopupMenu::AddImageMapping(int image, int command)
{
    // Commands are held in 16 bits, so an id must lie within 0 to 65535 for FindImage to match it
    // again.
    m_imageMap.append({ image, quint16(command) });
}

int CImagePopupMenu::FindImage(int command) const
{
    for (const ImageMapEntry& entry : m_imageMap) {
        if (entry.command == command)
            return entry.image;
    }
    return -1;
}

// A negative idOrKind is an ItemKind and is copied into the image field, where it can never pass
// DrawItem's test for a valid index. The records are held by pointer, so the address returned
// here, which m_recordOf keeps, stays valid when the vector grows.
CImagePopupMenu::MenuItemRecord* CImagePopupMenu::AddItemRecord(const QString& text, int idOrKind)
{
    auto record = std::make_unique<MenuItemRecord>();
    record->id = idOrKind;
    record->image = idOrKind < 0 ? idOrKind : FindImage(idOrKind);
    record->text = LeftWholeCharacters(text, kMaxItemText);
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

QAction* CImagePopupMenu::AppendMenu(int command, const QString& text)
{
    if (command == 0)
        return addSeparator();
    QAction* action = addAction(text);
    action->setData(command);
    return action;
}

const CImagePopupMenu::MenuItemRecord* CImagePopupMenu::RecordOf(const QAction* action) const
{
    return m_recordOf.value(action, nullptr);
}

// Walks the menu from the last item to the first and calls itself for submenus. m_depth is 1 for
// the menu the caller passed in and higher below it, which decides between the two popup kinds. An
// action that already has a record is skipped together with its submenu, so items added to that
// submenu later are not picked up by another call on the parent.
void CImagePopupMenu::RemapMenu(QMenu* menu)
{
    ++m_depth;
    menu->setStyle(m_style);
    const QList<QAction*> actions = menu->actions();
    for (qsizetype position = actions.size() - 1; position >= 0; --position) {
        QAction* action = actions[position];
        if (m_recordOf.contains(action))
            continue;
        if (QMenu* submenu = action->menu()) {
            RemapMenu(submenu);
            if (!action->text().isEmpty()) {
                MenuItemRecord* record
                    = AddItemRecord(action->text(), m_depth == 1 ? ItemKindTopPopup : ItemKindNestedPopup);
                // The action gets the cut text as well, so that MeasureItem, which reads the style
                // option, and DrawItem, which reads the record, start from the same string.
                action->setText(record->text);
                m_recordOf.insert(action, record);
            }
        } else if (action->isSeparator()) {
            m_recordOf.insert(action, AddItemRecord(QStringLiteral("--"), ItemKindSeparator));
        } else {
            MenuItemRecord* record = AddItemRecord(action->text(), CommandMap::CommandOf(action));
            action->setText(record->text);
            m_recordOf.insert(action, record);
        }
    }
    --m_depth;
}

// Calls the owner once per menu with that menu's commands, last item first. Submenus are handled
// during the walk, so their calls come before the one for the menu that holds them. Separators and
// submenu entries are left out of the lists.
void CImagePopupMenu::UpdateCommandStates(QMenu* menu, MenuCommandOwner& owner)
{
    QList<QAction*> commands;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype position = actions.size() - 1; position >= 0; --position) {
        QAction* action = actions[position];
        if (QMenu* submenu = action->menu())
            UpdateCommandStates(submenu, owner);
        else if (!action->isSeparator())
            commands.append(action);
    }
    owner.UpdateMenuCommands(commands);
}

QAction* CImagePopupMenu::TrackPopupMenu(const QPoint& screenPos, MenuCommandOwner& owner)
{
    // exec runs its own event loop until the menu closes, so the owner runs the command after the
    // menu is gone.
    QAction* chosen = exec(screenPos);
    const int command = CommandMap::CommandOf(chosen);
    if (command != 0)
        owner.RunMenuCommand(command);
    return chosen;
}

// A separator is 10 by 6, and a submenu entry of this menu is as large as its text. Other items
// need room for the image square and the text: with images of 20 by 20 and a text of 80 by 16, the
// height is max(25, 16) = 25 and the width 80 + 17 + max(20, 25) = 122. The 17 matches the 2
// pixels before and 15 after the text that DrawItem sets aside.
QSize CImagePopupMenu::MeasureItem(const QStyleOptionMenuItem& item, bool inThisMenu) const
{
    if (item.menuItemType == QStyleOptionMenuItem::Separator)
        return { 10, 6 };
    if (item.text.isEmpty())
        return { 100, m_imageSize.height() + 5 };
    const QFontMetrics metrics(m_menuFont);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu && inThisMenu)
        return metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, item.text);
    const QSize text = metrics.size(Qt::TextExpandTabs | Qt::TextShowMnemonic, item.text);
    const int height = std::max(m_imageSize.height() + 5, text.height());
    return { text.width() + 17 + std::max(m_imageSize.width(), height), height };
}

// Draws a submenu entry of the first level as centred text without an image square. Selection
// shows as a frame and a text shifted right and down, and a disabled entry looks the same selected
// or not.
void CImagePopupMenu::drawTopPopup(QPainter& painter, const QStyleOptionMenuItem& item, const QString& text) const
{
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const bool enabled = (item.state & QStyle::State_Enabled) != 0;
    QRect textRect = item.rect;
    if (selected && enabled)
        textRect.adjust(2, 1, 0, 0);
    FillSolidRect(painter, textRect, m_menu);
    painter.setPen(m_menuText);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
    // The frame comes after the fill, which would otherwise paint over part of it. Its colours are
    // passed in the opposite order to the frame of a selected image square in DrawItem.
    if (selected && enabled)
        Draw3dRect(painter, item.rect, m_buttonShadow, m_buttonHighlight);
}

// Each return path has to restore the painter saved here, or the font and pen set for one item
// would carry over to the next.
void CImagePopupMenu::DrawItem(QPainter& painter, const QStyleOptionMenuItem& item, const MenuItemRecord& record) const
{
    painter.save();
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const bool enabled = (item.state & QStyle::State_Enabled) != 0;
    const bool isDefault = item.menuItemType == QStyleOptionMenuItem::DefaultItem;
    painter.setFont(isDefault && m_boldFont ? *m_boldFont : m_menuFont);
    const QRect itemRect = item.rect;
    const QRect square(itemRect.left(), itemRect.top(), itemRect.height(), itemRect.height());
    QRect textRect = itemRect;
    // QRect::right() is the last column inside, so + 2 leaves one column free: a square 25 wide at
    // 0 ends at 24 and the text area starts at 26.
    textRect.setLeft(square.right() + 2);

    if (record.id == ItemKindSeparator) {
        painter.fillRect(QRect(itemRect.left() + 2, itemRect.top() + 2, itemRect.width() - 4, 1), m_buttonShadow);
        painter.fillRect(QRect(itemRect.left() + 2, itemRect.top() + 3, itemRect.width() - 4, 1), m_buttonHighlight);
        painter.restore();
        return;
    }
    if (record.id == ItemKindTopPopup) {
        drawTopPopup(painter, item, record.text);
        painter.restore();
        return;
    }

    // The lower bound excludes -1 and the item kinds; the upper one is needed because
    // AddImageMapping accepts an index without checking that such an image exists.
    const bool hasImage = record.image >= 0 && record.image < m_images.size();
    // With an image or a check, the highlight leaves the square out; otherwise it runs across the
    // whole item.
    const QRect background = hasImage || item.checked ? textRect : itemRect;
    FillSolidRect(painter, background, selected ? m_highlight : m_menu);
    const QColor textColour = selected ? m_highlightText : m_menuText;

    if (hasImage) {
        const QPixmap& image = m_images[record.image];
        const QPoint at(square.left() + (square.width() - m_imageSize.width()) / 2,
            square.top() + (square.height() - m_imageSize.height()) / 2);
        if (selected && enabled)
            Draw3dRect(painter, square, m_buttonHighlight, m_buttonShadow);
        else
            Draw3dRect(painter, square, m_menu, m_menu);
        if (enabled)
            painter.drawPixmap(at, image);
        else
            painter.drawPixmap(at, QIcon(image).pixmap(m_imageSize, QIcon::Disabled));
    }

    const int textFlags = Qt::TextShowMnemonic | Qt::TextSingleLine;
    const QSize extent = QFontMetrics(painter.font()).size(Qt::TextExpandTabs | Qt::TextShowMnemonic, record.text);
    // Centres the text vertically by moving the top down, since drawText aligns to the top: in an
    // area 25 high, a text 15 high starts 5 lower.
    textRect.adjust(2, (textRect.height() - extent.height()) / 2, -15, 0);
    const auto [name, key] = splitAtTab(record.text);
    const auto drawText = [&](const QRect& rect, const QColor& colour) {
        painter.setPen(colour);
        if (record.text.contains(QLatin1Char('\t'))) {
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | textFlags, name);
            painter.drawText(rect, Qt::AlignRight | Qt::AlignTop | textFlags, key);
        } else {
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | textFlags | Qt::TextExpandTabs, record.text);
        }
    };
    if (enabled) {
        drawText(textRect, textColour);
    } else if (selected) {
        drawText(textRect, m_menu);
    } else {
        // The embossed look of disabled text depends on this order: the light copy, one pixel
        // lower, goes first and the grey text covers it except at its edge.
        drawText(textRect.adjusted(1, 1, -1, -1), m_buttonHighlight);
        drawText(textRect, m_grayText);
    }
    painter.restore();
}

} // namespace tw::ui

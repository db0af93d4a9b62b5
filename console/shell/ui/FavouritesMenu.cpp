/*
 * Turns the tree of favourites into popup items and answers the commands those items send. Build
 * walks the tree depth first, and each node adds one item and one table entry. OnCommand and
 * OnUpdateCommand go from the command through slotOf to the key, and from the key to the node, so
 * the table keeps no node pointers. Takes accepts nothing until Build has filled the table.
 */
#include "console/shell/ui/FavouritesMenu.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/core/EscapeMnemonics.h"

#include <QMenu>
#include <QProxyStyle>

namespace tw::shell {

namespace {

// The popups show their pictures at their own size.
class FavouritesMenuStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return FavouritesMenu::kIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

void setIconSize(QMenu& popup)
{
    // A popup that is built again already has the style and must not get a second one.
    if (dynamic_cast<const FavouritesMenuStyle*>(popup.style()) != nullptr)
        return;
    auto* style = new FavouritesMenuStyle;
    // QWidget::setStyle does not take ownership, so the popup is made the parent and the style is
    // deleted with it.
    style->setParent(&popup);
    popup.setStyle(style);
}

} // namespace

FavouritesMenu::FavouritesMenu(
    Favourites& favourites, ui::CommandMap& bars, AccessTest access, DisplayTest displayActive)
    : m_favourites(favourites)
    , m_bars(bars)
    , m_access(std::move(access))
    , m_displayActive(std::move(displayActive))
{
}

void FavouritesMenu::Clear()
{
    m_table.clear();
    m_nextCommand = kFirstCommand;
}

int FavouritesMenu::CountFavouriteNodes(FavouriteNode& node)
{
    // The node itself counts, so a folder holding two favourites gives 3.
    int count = 1;
    if (node.GetType() == FavouriteNode::kFolder) {
        for (int i = 0; i < node.GetChildCount(); ++i) {
            if (FavouriteNode* child = node.GetChild(i))
                count += CountFavouriteNodes(*child);
        }
    }
    return count;
}

QIcon FavouritesMenu::FavouriteImage(int image)
{
    if (image < 0 || image >= int(kFavouriteMenuImages.size()))
        return {};
    const QPixmap picture = ui::LoadMaskedBitmapResource(kFavouriteMenuImages[std::size_t(image)]);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

void FavouritesMenu::Build(QMenu& popup)
{
    Clear();
    int needed = 0;
    for (int i = 0; i < m_favourites.GetFavouriteCount(); ++i) {
        if (FavouriteNode* node = m_favourites.GetFavourite(i))
            needed += CountFavouriteNodes(*node);
    }
    m_table.reserve(std::size_t(needed));
    setIconSize(popup);
    // The count also decides on the separator: an empty collection adds nothing to the popup.
    if (needed > 0)
        popup.addSeparator();
    for (int i = 0; i < m_favourites.GetFavouriteCount(); ++i) {
        if (FavouriteNode* node = m_favourites.GetFavourite(i))
            AddFavouriteMenuItems(popup, *node);
    }
}

void FavouritesMenu::AddFavouriteMenuItems(QMenu& popup, FavouriteNode& node)
{
    const QString caption = ui::EscapeMnemonics(node.GetCaption());
    // The number is taken before the children are added. A first folder with two favourites gets
    // 36000, its children 36001 and 36002, and the next node 36003.
    const int command = m_nextCommand++;
    if (node.GetType() == FavouriteNode::kFolder) {
        QMenu* folder = popup.addMenu(caption);
        // The sub-popup's action does not come from the bar map, so its number is attached as
        // data.
        folder->menuAction()->setData(command);
        setIconSize(*folder);
        folder->setIcon(FavouriteImage(node.GetImage()));
        m_table.push_back({ std::nullopt, command });
        for (int i = 0; i < node.GetChildCount(); ++i) {
            if (FavouriteNode* child = node.GetChild(i))
                AddFavouriteMenuItems(*folder, *child);
        }
        return;
    }
    // Numbers start again at each Build, so text and picture are set anew: the number may have
    // belonged to another favourite before.
    QAction* item = m_bars.Action(command);
    item->setText(caption);
    item->setIcon(FavouriteImage(node.GetImage()));
    popup.addAction(item);
    m_table.push_back({ node.GetNumber(), command });
}

const FavouritesMenu::Slot* FavouritesMenu::slotOf(int command) const
{
    for (const Slot& slot : m_table) {
        if (slot.command == command)
            return &slot;
    }
    return nullptr;
}

bool FavouritesMenu::Takes(int command) const
{
    return slotOf(command) != nullptr;
}

void FavouritesMenu::OnCommand(int command)
{
    const Slot* slot = slotOf(command);
    if (slot == nullptr || !slot->key)
        return;
    // The lookup happens when the command runs, so a favourite removed since Build is not found
    // and nothing opens.
    if (FavouriteNode* node = m_favourites.FindFavourite(*slot->key))
        node->Open();
}

void FavouritesMenu::OnUpdateCommand(int command, QAction& action)
{
    const Slot* slot = slotOf(command);
    if (slot == nullptr)
        return;
    if (!slot->key) {
        action.setEnabled(true);
        return;
    }
    FavouriteNode* node = m_favourites.FindFavourite(*slot->key);
    if (node == nullptr)
        return;
    bool enabled = node->IsAvailable() && m_access(node->GetAccessLines());
    if (node->GetType() == FavouriteNode::kAlarm || node->GetType() == FavouriteNode::kFilter)
        enabled = enabled && m_displayActive();
    action.setEnabled(enabled);
}

} // namespace tw::shell

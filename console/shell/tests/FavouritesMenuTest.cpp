/*
 * Checks that a tree of favourites becomes the tail of the Favorites popup, and that the commands
 * of its items lead back to the favourites. Building goes through the tree in order, gives each
 * folder and favourite a command number from 36000 on and notes the favourite's key beside it.
 * Running or updating a command goes through the frame's router and finds the favourite by that
 * key only then, so the collection may change in between. The tests log on before they make the
 * frame, and number the nodes after adding them.
 */
#include "console/shell/ui/FavouritesMenu.h"

#include "console/frame/tests/SampleDocuments.h"
#include "console/selection/tests/SampleFavourites.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace tw::shell {
namespace favourites_menu_test {

using selection::sample_favourites::SampleFavourites;
using selection::sample_favourites::SampleNode;

// This and kManage are the popup's fixed items. Building keeps them and replaces what follows.
constexpr int kFavouritesWindow = 34328;
constexpr int kManage = 34320;
// The right without which building adds no favourites to the popup.
constexpr int kUseFavourites = 87;

class FavouritesMenuTest : public test::MainFrameFixture {
protected:
    // The frame gets a pointer to m_favourites, so a test can change or replace the contents later
    // and the frame works with the new ones.
    std::unique_ptr<CMainFrame> MakeFavouritesFrame()
    {
        auto frame = std::make_unique<CMainFrame>(MainFrameContext {
            m_services, Neighbours(nullptr, &m_favourites), m_commandLine, m_instance, m_tray, false });
        // EXPECT and not ASSERT, as ASSERT can only be used in functions that return void.
        EXPECT_TRUE(frame->Create());
        return frame;
    }

    // A folder holding two favourites, then a favourite of its own.
    void FillCollection()
    {
        SampleNode& folder = m_favourites.Add(QStringLiteral("Disks & Shares"), FavouriteNode::kFolder);
        folder.image = 10;
        m_disks = &folder.Add(QStringLiteral("Disk Space"), 0);
        m_shares = &folder.Add(QStringLiteral("Shares"), 3);
        m_shares->image = 3;
        m_services_ = &m_favourites.Add(QStringLiteral("Services"), 4);
        // Has to follow the last Add, as the menu's table takes these numbers as its keys.
        m_favourites.Renumber();
    }

    static QMenu* Popup(CMainFrame& frame) { return frame.FindMenuBarPopup(QStringLiteral("Favorites")); }

    SampleFavourites m_favourites;
    // These pointers lead into m_favourites, so the tests do not use them after assigning a new
    // collection to it.
    SampleNode* m_disks = nullptr;
    SampleNode* m_shares = nullptr;
    SampleNode* m_services_ = nullptr;
};

// Numbers are given depth first: the folder takes 36000, its two favourites 36001 and 36002, and
// the favourite after the folder 36003.
TEST_F(FavouritesMenuTest, AFolderWithTwoFavouritesTakesThreeNumbersInOrder)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { kUseFavourites });
    FillCollection();
    const auto frame = MakeFavouritesFrame();
    frame->BuildFavouritesMenu();

    const std::vector<FavouritesMenu::Slot>& table = frame->FavouritesCommands().Table();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].command, 36000);
    EXPECT_FALSE(table[0].key.has_value()) << "a folder has no key";
    EXPECT_EQ(table[1].command, 36001);
    EXPECT_EQ(table[1].key, m_disks->GetNumber());
    EXPECT_EQ(table[2].command, 36002);
    EXPECT_EQ(table[2].key, m_shares->GetNumber());
    EXPECT_EQ(table[3].command, 36003);
    EXPECT_EQ(table[3].key, m_services_->GetNumber());

    QMenu* popup = Popup(*frame);
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> items = popup->actions();
    // The two fixed items, the separator, the folder and "Services". The favourites inside the
    // folder are in its submenu, which is why the popup has 5 items and the table 4 entries.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(ui::CommandMap::CommandOf(items[0]), kFavouritesWindow);
    EXPECT_EQ(ui::CommandMap::CommandOf(items[1]), kManage);
    EXPECT_TRUE(items[2]->isSeparator()) << "the favourites start a group";
    ASSERT_NE(items[3]->menu(), nullptr);
    // Qt reads a single ampersand in a menu text as the mark of a mnemonic, so it has to be
    // doubled.
    EXPECT_EQ(items[3]->text(), QStringLiteral("Disks && Shares")) << "an ampersand shows as itself";
    EXPECT_FALSE(items[3]->icon().isNull());
    EXPECT_EQ(ui::CommandMap::CommandOf(items[4]), 36003);
    EXPECT_EQ(items[4]->text(), QStringLiteral("Services"));
    const QList<QAction*> inFolder = items[3]->menu()->actions();
    ASSERT_EQ(inFolder.size(), 2);
    EXPECT_EQ(ui::CommandMap::CommandOf(inFolder[0]), 36001);
    EXPECT_EQ(ui::CommandMap::CommandOf(inFolder[1]), 36002);
    EXPECT_FALSE(inFolder[1]->icon().isNull());
    for (QMenu* menu : { popup, items[3]->menu() })
        EXPECT_EQ(menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu), FavouritesMenu::kIconSize);

    // Built again from an emptied collection: the first two items stay.
    m_favourites = SampleFavourites();
    // The popup is the same one, so separator, submenu and favourites of the first build have to
    // go, from 5 items down to 2.
    frame->BuildFavouritesMenu();
    EXPECT_EQ(popup->actions().size(), 2);
    EXPECT_TRUE(frame->FavouritesCommands().Table().empty());
}

TEST(FavouritesMenuImagesTest, EveryImageIndexHasAPictureWithATransparentBackground)
{
    // Valid indexes start at 0 and end one below the size of the table. An index outside, such as
    // -1 or 15, gives a null icon. The corner pixel stands for the picture's background.
    for (int image = 0; image < int(FavouritesMenu::kFavouriteMenuImages.size()); ++image) {
        const QIcon icon = FavouritesMenu::FavouriteImage(image);
        ASSERT_FALSE(icon.isNull()) << image;
        const QImage picture = icon.pixmap(FavouritesMenu::kIconSize).toImage();
        EXPECT_EQ(picture.size(), QSize(FavouritesMenu::kIconSize, FavouritesMenu::kIconSize)) << image;
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << image;
    }
    EXPECT_TRUE(FavouritesMenu::FavouriteImage(-1).isNull());
    EXPECT_TRUE(FavouritesMenu::FavouriteImage(15).isNull());
}

// Both spellings count, and the whole caption has to match: "F&avourites" is found, while
// "Favorites List" and "My Favorites" are not, although they contain the word.
TEST_F(FavouritesMenuTest, ThePopupIsFoundByItsCaptionWithoutTheAmpersandIgnoringCase)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { kUseFavourites });
    FillCollection();
    const struct {
        const char* caption;
        bool found;
    } cases[] = {
        { "&Favorites", true },
        { "Favorites List", false },
        { "F&avourites", true },
        { "FAVORITES", true },
        { "My Favorites", false },
    };
    for (const auto& row : cases) {
        const auto frame = MakeFavouritesFrame();
        // The popup is fetched before its caption changes, as this search goes by the caption too.
        QMenu* popup = Popup(*frame);
        ASSERT_NE(popup, nullptr);
        popup->menuAction()->setText(QString::fromLatin1(row.caption));
        frame->BuildFavouritesMenu();
        // A popup that is not found keeps its two fixed items, and no commands are given out.
        EXPECT_EQ(popup->actions().size(), row.found ? 5 : 2) << row.caption;
        EXPECT_EQ(frame->FavouritesCommands().Table().size(), row.found ? 4u : 0u) << row.caption;
    }
}

TEST_F(FavouritesMenuTest, WithoutTheFavouritesRightOnlyTheFirstTwoItemsStay)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    FillCollection();
    const auto frame = MakeFavouritesFrame();
    QMenu* popup = Popup(*frame);
    // These additions stand for the remains of an earlier build: a separator, an item and a
    // submenu. Building has to clear them even though, without the right, it puts nothing in their
    // place.
    popup->addSeparator();
    popup->addAction(QStringLiteral("Left over"));
    popup->addMenu(QStringLiteral("Old folder"))->addAction(QStringLiteral("Old"));

    frame->BuildFavouritesMenu();

    ASSERT_EQ(popup->actions().size(), 2);
    EXPECT_EQ(ui::CommandMap::CommandOf(popup->actions()[0]), kFavouritesWindow);
    EXPECT_EQ(ui::CommandMap::CommandOf(popup->actions()[1]), kManage);
    EXPECT_TRUE(frame->FavouritesCommands().Table().empty());
    // With an empty table the number belongs to nobody, so the router reports that there is no
    // handler instead of a disabled command.
    EXPECT_EQ(frame->Router().Execute(36001), CommandRouter::Outcome::NoHandler);
}

// All conditions have to hold together: the favourite is available, its access lines grant Execute
// to the user or are absent, and for types 1 and 2 the active document is a display. A chart does
// not count as one.
TEST_F(FavouritesMenuTest, AnItemIsEnabledByAvailabilityAccessAndForAlarmsAndFiltersAnActiveDisplay)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { kUseFavourites });
    SampleNode& node = m_favourites.Add(QStringLiteral("Node"), 0);
    m_favourites.Renumber();
    const auto frame = MakeFavouritesFrame();
    frame->show();
    frame->BuildFavouritesMenu();
    QAction* item = frame->Router().Bars().Action(FavouritesMenu::kFirstCommand);

    const QString none = QStringLiteral("User=[ann] Access=[None]");
    const QString execute = QStringLiteral("User=[ann] Access=[Execute]");
    enum class Active { Nothing, Display, Chart };
    const struct {
        int type;
        bool available;
        QString access;
        Active active;
        bool enabled;
    } cases[] = {
        { 0, true, QString(), Active::Nothing, true }, // no lines grant everything
        { 0, false, QString(), Active::Display, false },
        { 0, true, none, Active::Display, false },
        { 3, true, execute, Active::Nothing, true },
        { 4, true, QStringLiteral("User=[* Everybody *] Access=[Edit + Execute]"), Active::Nothing, true },
        { 1, true, QString(), Active::Nothing, false }, // an alarm acts on a display
        { 1, true, QString(), Active::Chart, false },
        { 1, true, QString(), Active::Display, true },
        { 2, true, execute, Active::Display, true },
        { 2, true, none, Active::Display, false },
        { 2, false, QString(), Active::Display, false },
    };
    for (const auto& row : cases) {
        frame->Windows().CloseAll();
        // Handles what closing left in the event queue before the next row opens its own document.
        QCoreApplication::processEvents();
        if (row.active != Active::Nothing) {
            const auto opened = frame->OpenDocument<sample_documents::SampleDisplay>(
                row.active == Active::Display ? WindowKind::Display : WindowKind::Chart, QString(), QString());
            ASSERT_TRUE(opened.isOk());
            // The document sits inside its sub window, and setActiveSubWindow needs the latter. A
            // parent of another type would become null here, which means no active window.
            frame->MdiClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>((*opened)->parentWidget()));
        }
        // The node is overwritten in place, so the reference stays good. The menu was built before
        // the loop, so the node needs its number again to be found under the key noted then.
        node = SampleNode(QStringLiteral("Node"), row.type);
        m_favourites.Renumber();
        node.available = row.available;
        node.accessLines = row.access.isEmpty() ? QStringList() : QStringList { row.access };
        // Starts from the opposite state, so the row passes only if the update really sets it.
        item->setEnabled(!row.enabled);
        frame->Router().UpdateCommandUI();
        EXPECT_EQ(item->isEnabled(), row.enabled)
            << "type " << row.type << " available " << row.available << " " << row.access.toStdString();
    }
}

TEST_F(FavouritesMenuTest, ACommandOpensTheFavouriteOfItsKeyAndAFolderDoesNothing)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), { kUseFavourites });
    FillCollection();
    const auto frame = MakeFavouritesFrame();
    frame->BuildFavouritesMenu();

    // 36002 is the second favourite in the folder, "Shares", so only its counter may rise.
    frame->Router().Bars().Action(36002)->trigger();
    EXPECT_EQ(m_shares->opened, 1);
    EXPECT_EQ(m_disks->opened, 0);
    EXPECT_EQ(m_services_->opened, 0);
    // The folder's command has a handler and counts as run, but no key stands beside its number,
    // so there is nothing to open.
    EXPECT_EQ(frame->Router().Execute(36000), CommandRouter::Outcome::Ran);
    EXPECT_EQ(m_disks->opened + m_shares->opened + m_services_->opened, 1) << "a folder opens nothing";

    // An unavailable favourite is not opened.
    m_services_->available = false;
    // Execute checks the enabling itself, as no update was made after the favourite became
    // unavailable.
    EXPECT_EQ(frame->Router().Execute(36003), CommandRouter::Outcome::Disabled);
    EXPECT_EQ(m_services_->opened, 0);

    // A favourite removed since the menu was built keeps its item's state
    // and opens nothing.
    QAction* item = frame->Router().Bars().Action(36001);
    // Set by hand, so that the check after the update shows the state was left alone when the key
    // is no longer found.
    item->setEnabled(true);
    m_favourites = SampleFavourites();
    frame->Router().UpdateCommandUI();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(frame->Router().Execute(36001), CommandRouter::Outcome::Ran);
}

} // namespace favourites_menu_test
} // namespace tw::shell

// Which category buttons a pane shows, from the rights and the state word.

#include "console/selection/SelectionCategories.h"
#include "console/selection/SelectionNodes.h"

#include "console/core/SessionPrivileges.h"

#include <gtest/gtest.h>

#include <set>

namespace tw::selection {
namespace selection_categories_test {

using shell::Privilege;

// Holds exactly the listed rights. The constructor is not explicit, so a table row can write the
// rights as a braced list, and {} means none.
class GivenRights final : public shell::SessionPrivileges {
public:
    GivenRights(std::initializer_list<Privilege> granted)
        : m_granted(granted)
    {
    }
    bool HasPrivilege(Privilege privilege) const override { return m_granted.count(privilege) != 0; }

private:
    std::set<Privilege> m_granted;
};

// Differs from kEverything only in bit 16, which is clear here. Between the two rows with the same
// rights, Getting Started is the one category that changes.
constexpr std::uint32_t kDefaultState = 0xFFFEFFFF;
constexpr std::uint32_t kEverything = 0xFFFFFFFF;

TEST(SelectionCategoriesTest, TheMainPaneShowsTheCategoriesTheRightsAndTheStateWordAllow)
{
    struct Case {
        GivenRights rights;
        std::uint32_t state;
        bool simpleUi;
        QList<int> shown;
        // True when no category passed and Filters was put in to avoid an empty pane; false when
        // Filters passed by itself. Both cases show the same list, so only this flag separates
        // them.
        bool fallback;
    };
    // Not all rights, but enough for the fullest list in the table. A later row reaches Displays,
    // Reports and Tasks through other rights, so each of these accepts more than one.
    const GivenRights every { Privilege::ShowGettingStarted, Privilege::StartPingDisplay, Privilege::DefineReports,
        Privilege::StartSessions, Privilege::RunTasks, Privilege::StartDosCommands };
    const Case cases[] = {
        // Getting Started is off in the default state word.
        { every, kDefaultState, false,
            { kAlarmsCategory, kDisplaysCategory, kFiltersCategory, kReportsCategory, kSessionsCategory, kTasksCategory,
                kVirtualDesktopCategory },
            false },
        { every, kEverything, false,
            { kGettingStartedCategory, kAlarmsCategory, kDisplaysCategory, kFiltersCategory, kReportsCategory,
                kSessionsCategory, kTasksCategory, kVirtualDesktopCategory },
            false },
        // Without rights only the categories that need none.
        { {}, kDefaultState, false, { kAlarmsCategory, kFiltersCategory }, false },
        { { Privilege::GenerateReports, Privilege::DefineTasks, Privilege::DefineCustomDisplays }, kDefaultState, false,
            { kAlarmsCategory, kDisplaysCategory, kFiltersCategory, kReportsCategory, kTasksCategory }, false },
        // The simple mode keeps only Sessions and Filters.
        { every, kEverything, true, { kFiltersCategory, kSessionsCategory }, false },
        // Nothing shown: Filters all the same.
        { {}, 1U << kTasksCategory, false, { kFiltersCategory }, true },
        { {}, kEverything, true, { kFiltersCategory }, false },
        { {}, 0, true, { kFiltersCategory }, true },
    };
    for (const Case& c : cases) {
        // A category needs both its bit in the state word and a right, if it has one. With only
        // the Tasks bit set and no rights, Tasks fails on the right and Filters on its bit, which
        // leads to the fallback.
        const ShownCategories shown = ChooseCategories(c.rights, c.state, false, true, c.simpleUi);
        EXPECT_EQ(shown.categories, c.shown) << std::hex << c.state << " " << c.simpleUi;
        EXPECT_EQ(shown.fallback, c.fallback) << std::hex << c.state << " " << c.simpleUi;
    }
}

TEST(SelectionCategoriesTest, TheFavouritesPaneShowsItsCollectionWithAmpersandsDoubled)
{
    // No rights and an empty state word still give the Favourites category, and not as a fallback:
    // this pane ignores both.
    const ShownCategories shown = ChooseCategories(GivenRights {}, 0, true, false, false);
    EXPECT_EQ(shown.categories, QList<int> { kFavoritesCategory });
    EXPECT_FALSE(shown.fallback);
    // Qt takes a single & in a button text as the mark of a shortcut key, so the name needs && to
    // show one ampersand.
    EXPECT_EQ(CategoryButtonText(kFavoritesCategory, QStringLiteral("R&D Tools"), false),
        QStringLiteral("Favorites: R&&D Tools"));
    // The last argument switches the word in front of the collection name from Favorites to
    // Bookmarks.
    EXPECT_EQ(CategoryButtonText(kFavoritesCategory, QStringLiteral("Mine"), true), QStringLiteral("Bookmarks: Mine"));
    EXPECT_EQ(CategoryButtonText(kVirtualDesktopCategory, QString(), false), QStringLiteral("Virtual Desktop"));
}

} // namespace selection_categories_test
} // namespace tw::selection

/*
 * Checks three wizard functions with tables of inputs and results. MayEnterPage decides from a
 * navigation state whether a page may be opened directly, DecodeButtonPress splits one number into
 * a page and a force flag, and OpeningPage replaces a start page outside the wizard by page 0.
 */
#include "console/ui/core/WizardNavigation.h"

#include <QList>

#include <gtest/gtest.h>

namespace wizard_navigation_test {

using namespace tw::ui;

TEST(WizardNavigation, WhichPagesMayBeEnteredDirectly)
{
    struct Case {
        const char* name;
        // Filled in the order OK usable, page mask, previous allowed, next allowed, current page.
        WizardNavigationState state;
        QList<int> allowed; // of pages 0 to 5
    };
    const Case cases[] = {
        { "nothing allowed", { false, 0, false, false, 2 }, {} },
        { "prev only", { false, 0, true, false, 2 }, { 1 } },
        { "next only", { false, 0, false, true, 2 }, { 3 } },
        { "prev and next", { false, 0, true, true, 2 }, { 1, 3 } },
        { "mask decides alone", { false, 0x5, true, true, 2 }, { 0, 2 } },
        { "mask bit of page AND 31", { false, 0x2, false, false, 0 }, { 1 } },
        { "OK shown and enabled", { true, 0x1, false, false, 0 }, { 0, 1, 2, 3, 4, 5 } },
        { "before the first page", { false, 0, true, true, -1 }, { 0 } },
    };
    // A mask other than 0 overrides the neighbours: 0x5 has bits 0 and 2 set and allows pages 0
    // and 2, although previous and next would give 1 and 3.
    for (const Case& c : cases) {
        QList<int> allowed;
        for (int page = 0; page < 6; ++page) {
            if (MayEnterPage(c.state, page))
                allowed.append(page);
        }
        EXPECT_EQ(allowed, c.allowed) << c.name;
    }
    // Page 33 takes the bit of page 1.
    EXPECT_TRUE(MayEnterPage({ false, 0x2, false, false, 0 }, 33));
    // 32 AND 31 is 0, and bit 0 is not set in 0x2.
    EXPECT_FALSE(MayEnterPage({ false, 0x2, false, false, 0 }, 32));
}

TEST(WizardNavigation, ButtonPressCarriesThePageAndTheForceBit)
{
    struct Case {
        qint64 wParam;
        int page;
        bool force;
    };
    // The page is the low 27 bits and bit 31 is the force flag. 0x08000004 has bit 27 set, which
    // is dropped, leaving page 4.
    const Case cases[] = { { 3, 3, false }, { 0x80000002LL, 2, true }, { 0x7FFFFFFFLL, 0x07FFFFFF, false },
        { 0x08000004LL, 4, false }, { -1, 0x07FFFFFF, true } };
    for (const Case& c : cases) {
        const ButtonPressRequest request = DecodeButtonPress(c.wParam);
        EXPECT_EQ(request.page, c.page) << c.wParam;
        EXPECT_EQ(request.force, c.force) << c.wParam;
    }
}

TEST(WizardNavigation, OpeningPageOutsideTheWizardIsPageZero)
{
    EXPECT_EQ(OpeningPage(3, 5), 3);
    EXPECT_EQ(OpeningPage(4, 5), 4);
    EXPECT_EQ(OpeningPage(5, 5), 0);
    EXPECT_EQ(OpeningPage(7, 5), 0);
    EXPECT_EQ(OpeningPage(-1, 5), 0);
    EXPECT_EQ(OpeningPage(0, 0), 0);
}

} // namespace wizard_navigation_test

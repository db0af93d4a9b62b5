/*
 * Checks a popup that lies over a window, fades out in steps of CFadeWnd::kStep and then deletes
 * itself. The step tests call OnTimer directly, so they do not depend on real time, while the last
 * test lets the popup's own timer run. Popups are created with new and watched through a QPointer,
 * which turns null when they are gone. A test that does not let the popup fade to its end has to
 * delete it.
 */
#include "console/guiservices/CFadeWnd.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace cfade_wnd_test {

using tw::ui::CFadeWnd;

// The window a popup is laid over. It is shown at a fixed size, so it has a geometry for the popup
// to copy.
struct Target {
    Target()
    {
        window.resize(120, 80);
        window.show();
    }
    QLabel window { QStringLiteral("Splash") };
};

// Ticks until the popup is gone; the opacities seen after each tick.
std::vector<int> FadeOut(QPointer<CFadeWnd>& popup)
{
    std::vector<int> seen;
    while (popup != nullptr && popup->isVisible()) {
        popup->OnTimer();
        // The tick that ends the fade hides the popup, so it adds no opacity to the list.
        if (popup->isVisible())
            seen.push_back(popup->Opacity());
    }
    // No event loop runs here, so the popup's deferred deletion is carried out by hand. Without it
    // the QPointer would not yet be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seen;
}

// A start opacity with the timer period in milliseconds, the first and last opacity seen after a
// tick, and the number of ticks that leave the popup visible.
struct FadeCase {
    unsigned startOpacity;
    int period;
    int first;
    int last;
    std::size_t steps;
};

class CFadeWndSteps : public ::testing::TestWithParam<FadeCase> { };

TEST_P(CFadeWndSteps, FadesInStepsOfFiveAndDeletesItself)
{
    const FadeCase& fade = GetParam();
    Target target;
    QPointer<CFadeWnd> popup = new CFadeWnd(&target.window, 500, fade.startOpacity);
    EXPECT_EQ(popup->TimerPeriod(), fade.period);
    const std::vector<int> seen = FadeOut(popup);
    ASSERT_EQ(seen.size(), fade.steps);
    EXPECT_EQ(seen.front(), fade.first);
    EXPECT_EQ(seen.back(), fade.last);
    for (std::size_t step = 1; step < seen.size(); ++step)
        EXPECT_EQ(seen[step - 1] - seen[step], CFadeWnd::kStep);
    EXPECT_TRUE(popup.isNull());
}

// From 254 the ticks give 249, 244 and so on down to 4, which is 50 values. From 255 they give 250
// down to 0, which is 51, and 500 / 51 is cut to 9.
INSTANTIATE_TEST_SUITE_P(Opacities, CFadeWndSteps,
    ::testing::Values(FadeCase { 255, 9, 250, 0, 51 }, // 500 / 51
        FadeCase { 254, 10, 249, 4, 50 }, // 500 / 50; destroyed at 4
        FadeCase { 0x1FF, 9, 250, 0, 51 }, // only the low 8 bits count
        FadeCase { 3, 500, 0, 0, 1 })); // raised to 5: one step of 500 ms

TEST(CFadeWndTest, ThePopupIsFramelessOnTopAndTransparentForInput)
{
    Target target;
    QPointer<CFadeWnd> popup = new CFadeWnd(&target.window, 500, 255);
    const Qt::WindowFlags flags = popup->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    // The popup covers the target's inside exactly, in screen coordinates.
    EXPECT_EQ(popup->geometry(), QRect(target.window.mapToGlobal(QPoint(0, 0)), target.window.size()));
    EXPECT_DOUBLE_EQ(popup->windowOpacity(), 1.0);
    delete popup;
}

TEST(CFadeWndTest, TheFocusGoesBackToTheWidgetThatLostIt)
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    QPointer<CFadeWnd> popup = new CFadeWnd(&edit, 500, 255);
    popup->OnSetFocus(&edit);
    EXPECT_EQ(QApplication::focusWidget(), &edit);
    EXPECT_EQ(popup->focusPolicy(), Qt::NoFocus);
    delete popup;
}

TEST(CFadeWndTest, TheTimerFadesItOutAndTheTargetMayGoAtOnce)
{
    auto* target = new Target;
    QPointer<CFadeWnd> popup = new CFadeWnd(&target->window, 60, 10);
    delete target;
    // No events are handled between the popup's creation and this line, so its timer cannot have
    // fired before the spy listens.
    QSignalSpy destroyed(popup.data(), &QObject::destroyed);
    // Two steps of 30 ms, then the tick that destroys it.
    EXPECT_TRUE(destroyed.wait(5000));
    EXPECT_TRUE(popup.isNull());
}

} // namespace cfade_wnd_test

/*
 * Checks the tray icon against a fake notification area, so no real desktop tray is needed. Create
 * hands the icon, its tip and a mouse handler to the shell, and mouse actions come in through that
 * handler or by calling OnIconMouseEvent directly. A command chosen this way goes through the
 * frame's router and ends up in frame.ran, which the tests read. The icon id also decides the
 * menu: the id IDR_TRAY has one, while 4000 has none.
 */
#include "console/frame/CSystemTray.h"

#include "console/frame/tests/SampleWindows.h"
#include "console/ui/NumberedResources.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace csystem_tray_test {

using namespace tw::ui;
using sample_windows::FakeSession;
using sample_windows::SampleFrame;

constexpr unsigned kIconId = IDR_TRAY;
constexpr int kOpen = 32916;

// The notification area of a desktop, as the test makes it.
class FakeTrayShell final : public TrayShell {
public:
    bool IsAvailable() const override { return available; }
    // With refuse set, the call fails and leaves the fields untouched, like a shell that is
    // present but turns the icon down. Otherwise it keeps what it was given for the tests to look
    // at.
    bool AddIcon(unsigned iconId, const QIcon&, const QString& text, MouseHandler mouse) override
    {
        if (refuse)
            return false;
        added = true;
        id = iconId;
        tip = text;
        handler = std::move(mouse);
        return true;
    }
    bool ModifyTip(unsigned iconId, const QString& text) override
    {
        // Fails unless an icon with this id is there, so a call after removal or with a wrong id
        // shows up as false.
        if (!added || iconId != id)
            return false;
        tip = text;
        return true;
    }
    bool DeleteIcon(unsigned iconId) override
    {
        if (!added || iconId != id)
            return false;
        added = false;
        return true;
    }

    // What the shell reports for a mouse action on the icon `iconId`.
    void Click(unsigned iconId, TrayMouseEvent event) { handler(iconId, event); }

    bool available = true;
    bool refuse = false;
    bool added = false;
    unsigned id = 0;
    QString tip;
    // Filled by AddIcon, so Click may be used only after an icon was added.
    MouseHandler handler;
};

class CSystemTrayTest : public ::testing::Test {
protected:
    // Gives the menu's command a handler in the frame; without one the router would find nobody to
    // run it.
    void SetUp() override { frame.HandleInFrame(kOpen); }

    bool create()
    {
        return tray.Create(QStringLiteral("Tarnwell - Console"), LoadIconResource(IDR_MAINFRAME), kIconId);
    }

    FakeTrayShell shell;
    FakeSession session;
    SampleFrame frame { session };
    // Declared last because it is built from the shell and the frame above; members are destroyed
    // in reverse order, so the tray goes before both.
    CSystemTray tray { shell, frame.router.Bars(), &frame };
};

TEST_F(CSystemTrayTest, CreateFailsWithoutANotificationAreaAndSucceedsLater)
{
    shell.available = false;
    EXPECT_FALSE(create());
    EXPECT_FALSE(tray.IsAdded());
    EXPECT_FALSE(tray.ChangeTip(QStringLiteral("x")));
    // Position 0 is valid once the icon exists, so the refusal here comes from the missing icon.
    EXPECT_FALSE(tray.ChooseDefaultMenuItem(0, true));

    shell.available = true;
    shell.refuse = true;
    // The area is there now, but AddIcon itself fails. Neither failure spoils the object: the next
    // Create on it succeeds.
    EXPECT_FALSE(create());
    shell.refuse = false;
    ASSERT_TRUE(create());
    EXPECT_TRUE(shell.added);
    EXPECT_EQ(shell.id, kIconId);
    EXPECT_EQ(shell.tip, QStringLiteral("Tarnwell - Console"));

    tray.RemoveFromTray();
    EXPECT_FALSE(shell.added);
    EXPECT_FALSE(tray.IsAdded());
}

TEST_F(CSystemTrayTest, TipsAreCutAt127Characters)
{
    const QString longTip(200, QLatin1Char('t'));
    ASSERT_TRUE(tray.Create(longTip, QIcon(), kIconId));
    EXPECT_EQ(shell.tip, QString(127, QLatin1Char('t')));
    // The leading letter makes 201 characters, still cut to 127, and proves that the new tip
    // replaced the old one.
    EXPECT_TRUE(tray.ChangeTip(QStringLiteral("a") + longTip));
    EXPECT_EQ(shell.tip.size(), 127);
    EXPECT_TRUE(shell.tip.startsWith(QStringLiteral("at")));
    // An emoji whose two UTF-16 halves straddle the cut is left out whole.
    const QString before(126, QLatin1Char('t'));
    // The letters fill units 0 to 125 and the emoji takes 126 and 127. A plain cut after 127 units
    // would keep half of it, so the tip ends at 126.
    EXPECT_TRUE(tray.ChangeTip(before + QStringLiteral("\U0001F514 alarm")));
    EXPECT_EQ(shell.tip, before);
}

TEST_F(CSystemTrayTest, RightClickShowsOpenAsDefaultAndRunsItThroughTheRouter)
{
    ASSERT_TRUE(create());
    ASSERT_TRUE(tray.ChooseDefaultMenuItem(0, true));
    QStringList texts;
    QString defaultText;
    // The right click does not return until the menu is closed, so the look at the menu is queued
    // beforehand and runs while the popup is open.
    QTimer::singleShot(0, &frame, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            texts.append(action->text());
        ASSERT_NE(menu->defaultAction(), nullptr);
        defaultText = menu->defaultAction()->text();
        menu->defaultAction()->trigger();
        // Triggering the action from code does not close the menu, so it is closed here to let the
        // waiting call return.
        menu->close();
    });
    EXPECT_EQ(tray.OnIconMouseEvent(kIconId, TrayMouseEvent::RightButtonUp), 1);
    EXPECT_EQ(texts, QStringList { QStringLiteral("&Open KOR") });
    EXPECT_EQ(defaultText, QStringLiteral("&Open KOR"));
    EXPECT_EQ(frame.ran, QList<int> { kOpen });
}

TEST_F(CSystemTrayTest, DoubleClickRunsTheDefaultCommand)
{
    // No default is chosen in this test: after Create it is already the item at position 0.
    ASSERT_TRUE(create());
    // Position 0 of the menu: "&Open KOR".
    shell.Click(kIconId, TrayMouseEvent::LeftDoubleClick);
    EXPECT_EQ(frame.ran, QList<int> { kOpen });

    // A command id instead of a position is sent as it is.
    constexpr int kOther = 33001;
    frame.HandleInFrame(kOther);
    // With false the number is taken as a command id. This one is not in the menu, so the call
    // does not depend on finding it there.
    EXPECT_TRUE(tray.ChooseDefaultMenuItem(kOther, false));
    shell.Click(kIconId, TrayMouseEvent::LeftDoubleClick);
    EXPECT_EQ(frame.ran, (QList<int> { kOpen, kOther }));

    // Another icon's notifications and other mouse messages do nothing.
    EXPECT_EQ(tray.OnIconMouseEvent(kIconId + 1, TrayMouseEvent::LeftDoubleClick), 0);
    // The result tells whose icon it was: 1 for the tray's own, even if the event has no effect,
    // and 0 for a foreign id.
    EXPECT_EQ(tray.OnIconMouseEvent(kIconId, TrayMouseEvent::Other), 1);
    EXPECT_EQ(frame.ran.size(), 2);
}

TEST_F(CSystemTrayTest, IconWithoutAMenuShowsNothing)
{
    ASSERT_TRUE(tray.Create(QStringLiteral("tip"), QIcon(), 4000));
    EXPECT_FALSE(tray.ChooseDefaultMenuItem(1, true));
    // Without a menu even the icon's own id gives 0, as there is neither something to show nor a
    // default command to run.
    EXPECT_EQ(tray.OnIconMouseEvent(4000, TrayMouseEvent::RightButtonUp), 0);
    EXPECT_EQ(tray.OnIconMouseEvent(4000, TrayMouseEvent::LeftDoubleClick), 0);
    EXPECT_TRUE(frame.ran.isEmpty());
}

} // namespace csystem_tray_test

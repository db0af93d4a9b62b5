// The parts of the main frame's menu that change while it runs: the
// display's "&Options" and "&Layout" popups, their prompts and the menu's
// initialisation.

#include "console/guiservices/CLogfileFrame.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/tests/MessageCounter.h"
#include "console/shell/ui/CMenuBarPopups.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace tw::shell {
namespace main_frame_menus_test {

class MainFrameMenusTest : public test::MainFrameFixture { };

QStringList Texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST_F(MainFrameMenusTest, TheFrameFillsItsOptionsAndLayoutPopupsAndAnswersTheirPrompts)
{
    const auto frame = MakeFrame();
    CMenuBarPopups popups;
    popups.Find(*frame, false);
    ASSERT_NE(popups.options, nullptr);
    ASSERT_NE(popups.layout, nullptr);

    const CustomMenu menu { { 33010, QStringLiteral("&Kill"), false, {} } };
    const OptionsMenuDisplay display { QStringLiteral("Processes"), {}, {}, {} };
    frame->BuildOptionsMenus(&menu, &display, true, { 33010 }, { QStringLiteral("Ends the process") });
    EXPECT_EQ(Texts(*popups.options), QStringList { QStringLiteral("&Kill") });
    EXPECT_EQ(Texts(*popups.layout).first(), QStringLiteral("Last Saved"));

    QString text = QStringLiteral("before");
    frame->GetMessageString(33010, text);
    EXPECT_EQ(text, QStringLiteral("Ends the process"));
    // No prompt: unchanged; other commands have the menus' status tips.
    frame->GetMessageString(33011, text);
    EXPECT_EQ(text, QStringLiteral("Ends the process"));
    frame->GetMessageString(CMainFrame::ID_LAYOUT_DEFAULT, text);
    EXPECT_EQ(text, QStringLiteral("Restore default lauout"));

    // An entry runs through the router; without a display that takes it the
    // popup shows it disabled.
    emit popups.options->aboutToShow();
    EXPECT_FALSE(popups.options->actions().first()->isEnabled());
}

TEST_F(MainFrameMenusTest, OpeningTheMenuResetsTheDisplayPopupsAndAsksTheActiveWindowToFillThem)
{
    const auto frame = MakeFrame();
    frame->show();
    CMenuBarPopups popups;
    popups.Find(*frame, false);
    const CustomMenu menu { { 33010, QStringLiteral("&Kill"), false, {} } };
    const OptionsMenuDisplay display { QStringLiteral("Processes"), {}, {}, {} };
    frame->BuildOptionsMenus(&menu, &display, true, {}, {});

    // No active window: "None" in both.
    emit frame->FindMenuBarPopup(QStringLiteral("File"))->aboutToShow();
    EXPECT_EQ(Texts(*popups.options), QStringList { QStringLiteral("None") });
    EXPECT_EQ(Texts(*popups.layout), QStringList { QStringLiteral("None") });
    EXPECT_EQ(popups.options->actions().first()->data().toInt(), OptionsMenus::kNoneOptions);
    EXPECT_EQ(popups.layout->actions().first()->data().toInt(), OptionsMenus::kNoneLayout);

    // The active window and each widget inside it are asked.
    ui::CLogfileFrame* log = frame->OpenLogWindow();
    ASSERT_NE(log, nullptr);
    auto* outer = new test::MessageCounter(RegisteredMessage::UpdateMenu, log);
    auto* inner = new test::MessageCounter(RegisteredMessage::UpdateMenu, outer);
    frame->BuildOptionsMenus(&menu, &display, true, {}, {});
    emit popups.options->aboutToShow();
    EXPECT_EQ(outer->count, 1);
    EXPECT_EQ(inner->count, 1);
    EXPECT_EQ(Texts(*popups.options), QStringList { QStringLiteral("None") });
    // The window list is built at the same time.
    QMenu* window = frame->FindMenuBarPopup(QStringLiteral("Window"));
    EXPECT_TRUE(Texts(*window).join(u'|').contains(QStringLiteral("Logfile")))
        << Texts(*window).join(u'|').toStdString();
}

} // namespace main_frame_menus_test
} // namespace tw::shell

#include "console/ui/CMyXTOutBarCtrl.h"

#include "console/ui/tests/MemorySettingsStore.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace c_my_xt_out_bar_ctrl_test {

using namespace tw::ui;

class XTOutBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.SetOwnerQuery([this](int message, int code, const CMyXTOutBarCtrl::FolderChange& change) -> qint64 {
            asked.append({ message, code, change.folder, change.name });
            return answer;
        });
        bar.Create(QRect(0, 0, 160, 240), nullptr, 0);
        bar.AddFolder(QStringLiteral("Displays"), 3);
        bar.AddFolderBar(QStringLiteral("Favorites"), &child, 7);
        child.setParent(&bar);
    }

    struct Asked {
        int message, code, folder;
        QString name;
    };
    OutBarSharedState shared;
    test::MemorySettingsStore store;
    CMyXTOutBarCtrl bar { shared, nullptr, &store };
    QWidget child;
    QList<Asked> asked;
    qint64 answer = 1;
};

TEST_F(XTOutBarTest, OwnerMustAnswerOneForTheFolderToOpen)
{
    for (const qint64 refusal : { 0, 2, -1 }) {
        answer = refusal;
        EXPECT_EQ(bar.SetSelFolder(1), 0);
        EXPECT_EQ(bar.GetSelFolder(), 0) << refusal;
    }
    answer = 1;
    EXPECT_EQ(bar.SetSelFolder(1), 1);
    EXPECT_EQ(bar.GetSelFolder(), 1);
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.last().message, 10043);
    EXPECT_EQ(asked.last().code, 5);
    EXPECT_EQ(asked.last().folder, 1);
    EXPECT_EQ(asked.last().name, QStringLiteral("Favorites"));
    EXPECT_TRUE(child.isVisible());
}

TEST_F(XTOutBarTest, InsetChildKeepsAPaintedMargin)
{
    bar.SetInsetFolders({ 7 });
    bar.SetInset(4, 4);
    EXPECT_TRUE(bar.IsInsetFolder(1));
    EXPECT_FALSE(bar.IsInsetFolder(0));
    EXPECT_FALSE(bar.IsInsetFolder(2));
    bar.SetSelFolder(1);
    const QRect inside = bar.GetInsideRect().ToQRect();
    EXPECT_EQ(child.geometry(), inside.adjusted(4, 4, -4, -4));
    EXPECT_EQ(child.width(), inside.width() - 8);
    EXPECT_EQ(child.height(), inside.height() - 8);
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(inside.left() + 2, inside.top() + 2), bar.GetBackColor());

    bar.SetInset(0, 0);
    EXPECT_EQ(child.geometry(), inside);
}

TEST_F(XTOutBarTest, ViewChoiceIsRecordedPerFolder)
{
    bar.SetSmallIconView(false);
    const struct {
        const char* choose;
        bool small;
    } cases[] = { { "S&mall Icons", true }, { "Lar&ge Icons", false } };
    for (const auto& c : cases) {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            for (QAction* action : popup->actions()) {
                texts.append(action->text());
                if (action->text() == QLatin1String(c.choose))
                    action->trigger();
            }
            popup->close();
        });
        QTest::mouseClick(&bar, Qt::RightButton, {}, QPoint(80, 100));
        EXPECT_EQ(texts, (QStringList { QStringLiteral("Lar&ge Icons"), QStringLiteral("S&mall Icons") }));
        EXPECT_EQ(bar.IsSmallIconView(), c.small);
        EXPECT_EQ(store.flags.value(QStringLiteral("Settings::SmallIconView::3"), !c.small), c.small) << c.choose;
    }
}

} // namespace c_my_xt_out_bar_ctrl_test

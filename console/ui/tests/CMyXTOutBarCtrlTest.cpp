/*
 * Drives a folder bar through its calls and through simulated mouse clicks, with a fixture that
 * plays the owner. The bar asks that owner before it opens a folder or chooses an item; the
 * fixture logs the question and returns a prepared answer, so a test can compare what was asked
 * with what the bar then did. Folder 0 holds items and folder 1 a child widget. Painting is judged
 * by single pixels of a grabbed image.
 */
#include "console/ui/CMyXTOutBarCtrl.h"

#include "console/ui/KitColors.h"
#include "console/ui/tests/DialogTestSupport.h"
#include "console/ui/tests/MemorySettingsStore.h"
#include "platform/syscolors/SysColors.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace c_my_xt_out_bar_ctrl_test {

using namespace tw::ui;
using tw::ui::test::ChooseMenuItem;

class XTOutBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The question is logged before it is answered. An answer stored for its code in `answers`
        // wins; other codes get `answer`, which is 1 unless a test changes it.
        bar.SetOwnerQuery([this](int message, int code, const CMyXTOutBarCtrl::NotifyRecord& record) -> qint64 {
            asked.append({ message, code, record.index, record.text });
            return answers.value(code, answer);
        });
        bar.Create(QRect(0, 0, 160, 240), nullptr, 0);
        // The ids 3 and 7 are not the positions 0 and 1. Selection goes by position, the inset set
        // and the settings key by id.
        bar.AddFolder(QStringLiteral("Displays"), 3);
        bar.AddFolderBar(QStringLiteral("Favorites"), &child, 7);
        child.setParent(&bar);
    }

    struct Asked {
        // `folder` takes the record's index: a folder's position with code 5, but an item's
        // position with codes 6 and 1.
        int message, code, folder;
        QString name;
    };
    // `shared` and `store` come before `bar`, which is built from them: members are destroyed in
    // reverse order, so both outlive it.
    OutBarSharedState shared;
    test::MemorySettingsStore store;
    CMyXTOutBarCtrl bar { shared, nullptr, &store };
    // Declared after `bar`, hence destroyed before it. A widget deletes the children it still has,
    // and this one is a member, not a heap object, so it must have left its parent by then.
    QWidget child;
    QList<Asked> asked;
    qint64 answer = 1;
    QHash<int, qint64> answers; // by code, before `answer`
};

TEST_F(XTOutBarTest, OwnerMustAnswerOneForTheFolderToOpen)
{
    // Only exactly 1 is consent: 2 and -1 refuse just as 0 does, and folder 0 stays open.
    for (const qint64 refusal : { 0, 2, -1 }) {
        answer = refusal;
        EXPECT_EQ(bar.SetSelFolder(1), 0);
        EXPECT_EQ(bar.GetSelFolder(), 0) << refusal;
    }
    answer = 1;
    EXPECT_EQ(bar.SetSelFolder(1), 1);
    EXPECT_EQ(bar.GetSelFolder(), 1);
    // Three refused calls and the accepted one, with one question for each.
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.last().message, 10043);
    EXPECT_EQ(asked.last().code, 5);
    EXPECT_EQ(asked.last().folder, 1);
    EXPECT_EQ(asked.last().name, QStringLiteral("Favorites"));
    EXPECT_TRUE(child.isVisible());
}

TEST_F(XTOutBarTest, InsetChildKeepsAPaintedMargin)
{
    // 7 is the id of the folder at position 1. Position 2 does not exist and is answered with
    // false.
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
    // 2 in from the corner lies within the margin of 4, outside the child, so the bar itself has
    // to paint this point.
    EXPECT_EQ(image.pixelColor(inside.left() + 2, inside.top() + 2), bar.GetBackColor());

    // A new inset moves the open child at once, without selecting its folder again.
    bar.SetInset(0, 0);
    EXPECT_EQ(child.geometry(), inside);
}

TEST_F(XTOutBarTest, ViewChoiceIsRecordedPerFolder)
{
    // Starting from large icons makes the first row a real change.
    bar.SetSmallIconView(false);
    const struct {
        const char* choose;
        bool small;
    } cases[] = { { "S&mall Icons", true }, { "Lar&ge Icons", false } };
    for (const auto& c : cases) {
        QStringList texts;
        // The right click below does not return until the menu has closed, so the choice must be
        // queued beforehand. The timer fires while the menu is open and is the active popup.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            for (QAction* action : popup->actions())
                texts.append(action->text());
            ChooseMenuItem(*popup, QLatin1String(c.choose));
        });
        QTest::mouseClick(&bar, Qt::RightButton, {}, QPoint(80, 100));
        EXPECT_EQ(texts, (QStringList { QStringLiteral("Lar&ge Icons"), QStringLiteral("S&mall Icons") }));
        EXPECT_EQ(bar.IsSmallIconView(), c.small);
        // The fallback is the opposite of the expected value, so a key that was not written fails
        // here. Its last part is the folder's id, 3.
        EXPECT_EQ(store.flags.value(QStringLiteral("Settings::SmallIconView::3"), !c.small), c.small) << c.choose;
    }
}

TEST_F(XTOutBarTest, ItemsAreChosenOnlyWithTheOwnersWord)
{
    QPixmap image(32, 32);
    image.fill(Qt::darkBlue);
    const OutBarImageList large(3, image);
    bar.SetImageList(&large, CGfxOutBarCtrl::fLargeIconList);
    // Position -1 appends, so the items stand in the order listed and Second has index 1.
    for (const char* text : { "First", "Second", "Third" })
        bar.InsertItem(0, -1, QString::fromLatin1(text), 0, 0);
    // A click asks code 6 first, and an answer of 0 ends the matter there. Otherwise code 1 is
    // asked, and only 1 lets the click through: the answers 1 and 2 ask both codes and still
    // choose nothing. The accepting row must stay last, because the rows before it expect that no
    // item is selected, which is -1.
    const struct {
        qint64 mayChoose; // the answer to code 6
        qint64 choose; // the answer to code 1
        QList<int> codes; // asked
        bool clicked;
    } rows[] = {
        { 0, 1, { 6 }, false },
        { 1, 0, { 6, 1 }, false },
        { 1, 2, { 6, 1 }, false },
        { 1, 1, { 6, 1 }, true },
    };
    for (const auto& row : rows) {
        answers = { { 6, row.mayChoose }, { 1, row.choose } };
        asked.clear();
        // A new spy for each row starts its count at zero.
        QSignalSpy clicks(&bar, &CGfxOutBarCtrl::Notify);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.GetIconRect(1).ToQRect().center());
        QList<int> codes;
        for (const Asked& question : std::as_const(asked)) {
            codes.append(question.code);
            EXPECT_EQ(question.folder, 1);
            EXPECT_EQ(question.name, QStringLiteral("Second"));
        }
        EXPECT_EQ(codes, row.codes) << row.mayChoose << " " << row.choose;
        EXPECT_EQ(clicks.size(), row.clicked ? 1 : 0);
        EXPECT_EQ(bar.GetSelectedItem(), row.clicked ? 1 : -1);
        EXPECT_FALSE(bar.IsTracking());
    }
}

TEST_F(XTOutBarTest, MarkedItemsShowASunkenFrameAndScrollIntoView)
{
    QPixmap image(32, 32);
    image.fill(Qt::darkBlue);
    const OutBarImageList large(1, image);
    bar.SetImageList(&large, CGfxOutBarCtrl::fLargeIconList);
    for (int i = 0; i < 20; ++i)
        bar.InsertItem(0, -1, QStringLiteral("Page %1").arg(i), 0, 0);
    bar.SetItemSelected(1, true);
    // The items end at 19, so marking 25 has no effect.
    bar.SetItemSelected(25, true);
    EXPECT_TRUE(bar.IsItemSelected(1));
    EXPECT_FALSE(bar.IsItemSelected(0));
    EXPECT_FALSE(bar.IsItemSelected(25));
    // The frame runs 2 pixels outside the icon, dark at the top left and light at the bottom
    // right, which makes it look sunken.
    const QRect frame = bar.GetIconRect(1).ToQRect().adjusted(-2, -2, 2, 2);
    const QImage marked = bar.grab().toImage();
    EXPECT_EQ(marked.pixelColor(frame.topLeft()), ClassicKitColors().GetColor(tw::syscolors::BtnShadow));
    EXPECT_EQ(marked.pixelColor(frame.bottomRight()), ClassicKitColors().GetColor(tw::syscolors::BtnHighlight));
    bar.SetItemSelected(1, false);
    EXPECT_EQ(bar.grab().toImage().pixelColor(frame.topLeft()), bar.GetBackColor());

    // An item below the view scrolls up until its bottom fits, one already in view moves nothing,
    // and one above the view becomes the first shown.
    bar.EnsureVisible(15);
    EXPECT_GT(bar.GetFirstVisibleItem(), 0);
    EXPECT_LE(bar.GetItemRect(15).bottom, bar.GetInsideRect().bottom);
    const int first = bar.GetFirstVisibleItem();
    bar.EnsureVisible(first + 1);
    EXPECT_EQ(bar.GetFirstVisibleItem(), first);
    bar.EnsureVisible(2);
    EXPECT_EQ(bar.GetFirstVisibleItem(), 2);
}

// Every colour of the table one colour, the face another.
class FlatKitColors final : public KitColors {
public:
    QColor GetColor(int index) const override { return index == tw::syscolors::BtnFace ? face : other; }
    QColor face = QColor(200, 10, 200);
    QColor other = QColor(10, 90, 10);
};

TEST_F(XTOutBarTest, ButtonsTakeTheKitColours)
{
    FlatKitColors colours;
    bar.SetKitColors(&colours);
    OutBarRect button;
    ASSERT_TRUE(bar.GetFolderRect(0, button));
    // Left of the centred name, inside the button's frame.
    const QPoint face(button.left + 4, (button.top + button.bottom) / 2);
    EXPECT_EQ(bar.grab().toImage().pixelColor(face), colours.face);
    // Null brings the classic colours back, and the next paint already uses them.
    bar.SetKitColors(nullptr);
    EXPECT_EQ(bar.grab().toImage().pixelColor(face), ClassicKitColors().GetColor(tw::syscolors::BtnFace));
}

TEST_F(XTOutBarTest, PaintOptionsChooseTheItemAreaBackground)
{
    FlatKitColors colours;
    // The kit goes in before the table, whose rows read colours from the bar as they are built.
    bar.SetKitColors(&colours);
    // The child paints nothing of its own, so the area behind it shows.
    const struct {
        int folder;
        int option1;
        int option2;
        QColor expected;
    } rows[] = {
        { 0, 0, 0, bar.GetBackColor() },
        { 0, 0, 1, colours.face },
        { 0, 5, 0, bar.GetBackColor() },
        { 1, 0, 0, bar.ChildFolderFillColour() },
        { 1, 0, 1, bar.ChildFolderFillColour() },
        { 1, 1, 0, bar.GetBackColor() },
        { 1, 1, 1, colours.face },
    };
    // In folder 0 option1 changes nothing, and option2 chooses between the back colour and the
    // face. Folder 1 keeps its own fill until option1 is set, and then follows option2 too: { 1,
    // 0, 1 } gives the fill, { 1, 1, 1 } the face.
    for (const auto& row : rows) {
        bar.SetSelFolder(row.folder);
        bar.SetPaintOption1(row.option1);
        bar.SetPaintOption2(row.option2);
        const QRect inside = bar.GetInsideRect().ToQRect();
        EXPECT_EQ(bar.grab().toImage().pixelColor(inside.center()), row.expected)
            << row.folder << " " << row.option1 << " " << row.option2;
    }
}

} // namespace c_my_xt_out_bar_ctrl_test

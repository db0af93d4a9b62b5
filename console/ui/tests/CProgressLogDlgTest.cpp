/*
 * Checks a progress dialog that pairs a status text and a bar with a log of succeeded and failed
 * lines. The fixture shows one dialog per test and keeps a model tester attached to its log, so
 * each line added or cleared is also checked against Qt's model rules. Rows are read back through
 * the list's own model, which gives the text and mark as the view has them. The tests cover the
 * bar's range, the order and marks of lines, scrolling to the newest line, clearing and resizing.
 */
#include "console/ui/CProgressLogDlg.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QScrollBar>
#include <QSizeGrip>

namespace cprogress_log_dlg_test {

using namespace tw::ui;
using namespace tw::ui::test;

// The dialog is a member, so it is built before SetUp runs and shown only once the base fixture
// has set itself up.
class CProgressLogDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog.show();
    }

    // A row's mark as the list shows it.
    QImage mark(int row) const
    {
        // Column 0 carries both the text and the mark, the mark as an icon under the decoration
        // role.
        const QIcon icon = qvariant_cast<QIcon>(dialog.GetLog()->model()->index(row, 0).data(Qt::DecorationRole));
        return icon.pixmap(16, 16).toImage();
    }

    // Whether the image has an opaque pixel that is clearly green (or red).
    static bool hasOpaque(const QImage& image, bool green)
    {
        // The wanted channel must pass 100 and beat both others by more than 60. With red wanted,
        // (200, 40, 40) counts, while (120, 70, 40) doesn't, as 120 is not above 130. Asking for
        // full alpha leaves half-transparent edge pixels out.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int main = green ? c.green() : c.red();
                const int other = green ? c.red() : c.green();
                if (c.alpha() == 255 && main > 100 && main > other + 60 && main > c.blue() + 60)
                    return true;
            }
        }
        return false;
    }

    QStringList shownLines() const
    {
        QStringList lines;
        for (int row = 0; row < dialog.GetLog()->model()->rowCount(); ++row)
            lines.append(dialog.GetLog()->model()->index(row, 0).data().toString());
        return lines;
    }

    // The last two arguments are the bar's range, 0 to 20.
    CProgressLogDlg dialog { &mainWindow, &store, QStringLiteral("Copying"), 0, 20 };
    // Declared after the dialog because it takes the dialog's model; members are destroyed in
    // reverse, so it also goes first. Fatal mode aborts the whole test program on a broken model
    // rule.
    QAbstractItemModelTester tester { dialog.GetLog()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal };
};

TEST_F(CProgressLogDlgTest, TextProgressAndAnEmptyLog)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copying"));
    auto* bar = dialog.findChild<CGradientProgressCtrl*>(QStringLiteral("1110"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPos(), 0);
    dialog.SetPos(5);
    EXPECT_EQ(bar->GetPos(), 5);
    // The new range starts above the current position, so 5 becomes 10.
    dialog.SetRange(10, 40);
    EXPECT_EQ(bar->GetPos(), 10);
    dialog.SetPos(30);
    EXPECT_EQ(bar->GetPos(), 30);
    dialog.SetText(QStringLiteral("Copying <b>"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("1346"))->text(), QStringLiteral("Copying <b>"));
    EXPECT_EQ(dialog.GetLog()->model()->rowCount(), 0);
    EXPECT_EQ(dialog.GetLog()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Status"));
    EXPECT_TRUE(dialog.findChildren<QSizeGrip*>().isEmpty());
    // There is nothing to check afterwards; the call has to cope with an empty log.
    dialog.Refresh();
}

// The names are given in reverse alphabetical order, so a list that sorted itself would fail here.
TEST_F(CProgressLogDlgTest, TicksAndCrossesInTheOrderAdded)
{
    dialog.AddLine(true, QStringLiteral("zeta.txt copied"));
    dialog.AddLine(false, QStringLiteral("alpha.txt: access denied"));
    EXPECT_EQ(
        shownLines(), QStringList({ QStringLiteral("zeta.txt copied"), QStringLiteral("alpha.txt: access denied") }));
    const QImage tick = mark(0);
    const QImage cross = mark(1);
    // Each mark is tested for its own colour and against the other one, so swapped marks fail.
    EXPECT_TRUE(hasOpaque(tick, true));
    EXPECT_FALSE(hasOpaque(tick, false));
    EXPECT_TRUE(hasOpaque(cross, false));
    EXPECT_FALSE(hasOpaque(cross, true));
    // The grey they stand on is left out.
    EXPECT_EQ(tick.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(cross.pixelColor(0, 0).alpha(), 0);
    EXPECT_TRUE(dialog.GetLogModel().data(dialog.GetLogModel().index(0, 0), ProgressLogModel::SucceededRole).toBool());
    EXPECT_FALSE(dialog.GetLogModel().data(dialog.GetLogModel().index(1, 0), ProgressLogModel::SucceededRole).toBool());
}

TEST_F(CProgressLogDlgTest, TheNewestLineIsAlwaysInView)
{
    for (int i = 0; i < 200; ++i)
        dialog.AddLine(i % 3 != 0, QStringLiteral("file %1").arg(i));
    CColorListCtrl* log = dialog.GetLog();
    const QModelIndex newest = log->model()->index(199, 0);
    EXPECT_TRUE(log->viewport()->rect().intersects(log->visualRect(newest)));
    // Shows that the 200 lines really overflow the view. If they all fitted, the check above would
    // pass without any scrolling.
    EXPECT_GT(log->verticalScrollBar()->value(), 0);
}

TEST_F(CProgressLogDlgTest, ClearLogEmptiesTheList)
{
    dialog.AddLine(true, QStringLiteral("one"));
    dialog.ClearLog();
    EXPECT_EQ(dialog.GetLog()->model()->rowCount(), 0);
    // A line added after clearing must be the sole row, with nothing of the old log coming back.
    dialog.AddLine(false, QStringLiteral("two"));
    EXPECT_EQ(shownLines(), QStringList { QStringLiteral("two") });
}

TEST_F(CProgressLogDlgTest, TheListTakesTheSizeChange)
{
    auto* list = dialog.GetLog();
    const QRect before = list->geometry();
    // Growing the dialog by 59 x 39 is expected to grow the list by 60 x 40, with its top left
    // corner staying put.
    dialog.resize(dialog.width() + 59, dialog.height() + 39);
    EXPECT_EQ(list->geometry(), QRect(before.topLeft(), before.size() + QSize(60, 40)));
}

} // namespace cprogress_log_dlg_test

// The comms statistics window over blocks a test builds: its caption, rows,
// pictures and time, and the refresh by its one-second timer.

#include "console/display/ui/CCommsStatisticsDlg.h"

#include "console/definitions/tests/FixedClock.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw::display {
namespace ccomms_statistics_dlg_test {

// The byte counts come in pairs, before compression and on the wire. The window shows the wire
// count and works out the saving from both: 4000 and 1000 give "1,000" and "75.0% Saved". The
// packet counts are fixed, so each row reads 3 sent and 2 received.
connections::CCommsStatisticsEntry Entry(const char* agent, const char* status, connections::StatisticsLinkState state,
    quint32 sent, quint32 sentWire, quint32 received, quint32 receivedWire)
{
    connections::CCommsStatisticsEntry entry;
    entry.title = QString::fromLatin1(agent);
    entry.statusText = QString::fromLatin1(status);
    entry.sentPackets = 3;
    entry.receivedPackets = 2;
    entry.sentBytes = sent;
    entry.sentWireBytes = sentWire;
    entry.receivedBytes = received;
    entry.receivedWireBytes = receivedWire;
    entry.state = state;
    return entry;
}

connections::CCommsStatistics Block(const char* title, QList<connections::CCommsStatisticsEntry> entries)
{
    return { QString::fromLatin1(title), 7, std::move(entries) };
}

// Open shows the window with a first block. After that either the test calls Refresh with another
// block or the window's timer takes one from the source. The static helpers read the result from
// the child widgets, as a user would see it.
class CCommsStatisticsDlgTest : public ::testing::Test {
protected:
    std::unique_ptr<CCommsStatisticsDlg> Open(
        connections::CCommsStatistics first, CCommsStatisticsDlg::Source source = {})
    {
        // The source may be left empty, as in the tests that hand over their blocks through
        // Refresh.
        auto dialog
            = std::make_unique<CCommsStatisticsDlg>(&m_view, nullptr, m_clock, std::move(first), std::move(source));
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    static ui::CColorListCtrl* List(const CCommsStatisticsDlg& dialog)
    {
        // The controls carry their number as object name, so the lookup is by the decimal text of
        // the identifier. It gives null if there is no such list.
        return dialog.findChild<ui::CColorListCtrl*>(QString::number(CCommsStatisticsDlg::IDC_LIST));
    }
    static QString Time(const CCommsStatisticsDlg& dialog)
    {
        return dialog.findChild<QLabel*>(QString::number(CCommsStatisticsDlg::IDC_TIME))->text();
    }
    static QStringList Row(const CCommsStatisticsDlg& dialog, int row)
    {
        QStringList texts;
        // Reads the texts from the model in column order, so an expected row lists agent, sent
        // packets, bytes and saving, the same three for received, then the status.
        for (int column = 0; column < CommsStatisticsModel::ColumnCount; ++column)
            texts << List(dialog)->model()->index(row, column).data().toString();
        return texts;
    }

    // The window is given both of these members. They belong to the fixture and so outlive the
    // dialog, which is a local of the test.
    QWidget m_view;
    definitions::test::FixedClock m_clock { QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) };
};

TEST_F(CCommsStatisticsDlgTest, TheFirstBlockShowsARowPerAgentWithItsPicture)
{
    // The rows cover the savings: 250000 to 50000 is 80.0%, 10 to 5 is 50.0%, and 0 to 0 has to
    // read 0.0% although there is nothing to divide by.
    const auto dialog = Open(Block("Services",
        { Entry("Alpha", "Connected", connections::kStatisticsConnected, 4000, 1000, 250000, 50000),
            Entry(
                "Beta with a rather long agent title", "Failed to connect", connections::kStatisticsFailed, 0, 0, 0, 0),
            Entry("Gamma", "Connecting", connections::kStatisticsOther, 10, 10, 10, 5) }));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Comms: Services"));
    EXPECT_EQ(Time(*dialog), QStringLiteral("14:03:09"));
    ui::CColorListCtrl* list = List(*dialog);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->headerData(CommsStatisticsModel::SentBytesColumn, Qt::Horizontal).toString(),
        QStringLiteral("Sent: Bytes "));
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(Row(*dialog, 0),
        (QStringList { QStringLiteral("Alpha"), QStringLiteral("3"), QStringLiteral("1,000"),
            QStringLiteral("75.0% Saved"), QStringLiteral("2"), QStringLiteral("50,000"), QStringLiteral("80.0% Saved"),
            QStringLiteral("Connected") }));
    EXPECT_EQ(Row(*dialog, 1).value(CommsStatisticsModel::SentCompressionColumn), QStringLiteral("0.0% Saved"));
    EXPECT_EQ(Row(*dialog, 1).value(CommsStatisticsModel::ReceivedCompressionColumn), QStringLiteral("0.0% Saved"));
    EXPECT_EQ(Row(*dialog, 2).value(CommsStatisticsModel::ReceivedCompressionColumn), QStringLiteral("50.0% Saved"));

    // Each state has its own picture from the numbered resources.
    const int pictures[] = { ui::IDB_COMMS_CONNECTED, ui::IDB_COMMS_FAILED, ui::IDB_COMMS_OTHER };
    // The pictures are listed in the order of the rows above: connected, failed, other. Icons have
    // no comparison of their own, so both sides are compared as images of 16 by 16.
    for (int row = 0; row < 3; ++row) {
        const QIcon shown = list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(shown.isNull()) << row;
        EXPECT_EQ(shown.pixmap(16, 16).toImage(), ui::LoadMaskedBitmapResource(pictures[row]).toImage()) << row;
    }
    // Every column is as wide as its widest text.
    const QFontMetrics metrics(list->font());
    // At least the text's width, as a column may add a margin around it.
    EXPECT_GE(list->columnWidth(CommsStatisticsModel::AgentColumn),
        metrics.horizontalAdvance(QStringLiteral("Beta with a rather long agent title")));
}

TEST_F(CCommsStatisticsDlgTest, ARefreshCutsTheSurplusRowsAndAnEmptyBlockStillSetsCaptionAndTime)
{
    const auto dialog = Open(Block("Services",
        { Entry("Alpha", "Connected", connections::kStatisticsConnected, 10, 10, 10, 10),
            Entry("Beta", "Connected", connections::kStatisticsConnected, 10, 10, 10, 10) }));
    ui::CColorListCtrl* list = List(*dialog);
    // Row 0 is selected so that the refresh can be seen to keep it. Resetting the whole model
    // would clear the selection; the surplus row has to be removed on its own.
    list->setCurrentIndex(list->model()->index(0, 0));

    // The clock stands still until it is set, and it has to be set before Refresh, which takes the
    // time to show from it.
    m_clock.Set(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 10)));
    dialog->Refresh(
        Block("Services *", { Entry("Alpha", "Connected", connections::kStatisticsConnected, 20, 10, 10, 10) }));
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(Row(*dialog, 0).value(CommsStatisticsModel::SentCompressionColumn), QStringLiteral("50.0% Saved"));
    EXPECT_EQ(list->GetFirstSelected(), 0) << "the row kept its selection";
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Comms: Services *"));
    EXPECT_EQ(Time(*dialog), QStringLiteral("14:03:10"));

    m_clock.Set(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 11)));
    // A block without entries must not end the refresh early: the old row goes, and the caption
    // and the time still change.
    dialog->Refresh(Block("Processes", {}));
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Comms: Processes"));
    EXPECT_EQ(Time(*dialog), QStringLiteral("14:03:11"));
}

TEST_F(CCommsStatisticsDlgTest, TheListIsNamedForScreenReadersAsTheWindowIsCaptioned)
{
    const auto dialog
        = Open(Block("Services", { Entry("Alpha", "Connected", connections::kStatisticsConnected, 10, 10, 10, 10) }));
    // The audit returns its findings as text, so an empty text means that it found none.
    EXPECT_EQ(ui::test::AccessibleFaults(*dialog), "");
    EXPECT_EQ(List(*dialog)->accessibleName(), QStringLiteral("Comms: Services"));
    dialog->Refresh(Block("Processes", {}));
    EXPECT_EQ(List(*dialog)->accessibleName(), QStringLiteral("Comms: Processes"));
}

TEST_F(CCommsStatisticsDlgTest, TimerTenTenTakesAFreshBlockEverySecondWhileShown)
{
    int built = 0;
    // The source counts its calls through a reference, so built is declared before the dialog and
    // outlives it. The first block is handed over directly and has no entries: a row in the list
    // can only come from the source.
    const auto dialog = Open(Block("Services", {}), [&] {
        ++built;
        return Block("Services",
            { Entry("Alpha", "Connected", connections::kStatisticsConnected, quint32(10 * built), 10, 10, 10) });
    });
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Comms: Services"));
    const auto* timer = dialog->findChild<QTimer*>(QStringLiteral("1010"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), CCommsStatisticsDlg::kRefreshMs);
    // Up to five seconds for a timer of one second, so that a slow machine does not fail the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return built >= 1; }, 5000));
    EXPECT_EQ(List(*dialog)->model()->rowCount(), 1);

    // Hidden, it asks for nothing.
    dialog->hide();
    const int before = built;
    // Half a second longer than the interval, so a timer still running would have fired at least
    // once. The count was taken after hide, which leaves out earlier calls.
    QTest::qWait(CCommsStatisticsDlg::kRefreshMs + 500);
    EXPECT_EQ(built, before);
}

TEST_F(CCommsStatisticsDlgTest, TheKeyboardStartsInTheList)
{
    const std::unique_ptr<CCommsStatisticsDlg> dialog
        = Open(Block("Disks", { Entry("web1", "Connected", connections::kStatisticsConnected, 1, 1, 1, 1) }));
    ASSERT_TRUE(ui::test::OpenForKeyboard(*dialog));
    // Asks the dialog for its focus widget and not the application, so the answer does not depend
    // on the window being the active one.
    EXPECT_EQ(dialog->focusWidget(), List(*dialog));
    EXPECT_EQ(ui::test::FocusFaults(*dialog), "");
}

} // namespace ccomms_statistics_dlg_test
} // namespace tw::display

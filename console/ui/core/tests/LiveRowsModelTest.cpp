/*
 * Checks a table model that is fed batches of keyed rows: known keys are updated in place and new
 * keys are appended. The batches arrive by direct call, by a message sent through a receiver
 * registry, and by messages that a worker thread posts and the main thread's event loop delivers.
 * Signal spies count the insertions and changes, because the point of batching is to keep their
 * number low.
 */
#include "console/ui/core/LiveRowsModel.h"

#include "console/messages/ReceiverRegistry.h"
#include "console/ui/core/ItemRoles.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace live_rows_model_test {

using tw::ui::LiveRow;
using tw::ui::LiveRowsBatch;
using tw::ui::LiveRowsModel;

const QStringList kHeaders { QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("State") };

// The key doubles as the first column's value, so a row can be recognised by its displayed data.
LiveRow Row(const char* key, int value, const char* state = "ok")
{
    return { QString::fromLatin1(key), { QString::fromLatin1(key), value, QString::fromLatin1(state) } };
}

QVariantList Values(const LiveRowsModel& model, int row)
{
    QVariantList values;
    for (int column = 0; column < model.columnCount(); ++column)
        values.append(model.index(row, column).data());
    return values;
}

// The rows a range signal covered, first and last.
using Range = std::pair<int, int>;

TEST(LiveRowsModelTest, EachBatchInsertsItsNewRowsOnceAndSignalsEachChangedRun)
{
    LiveRowsModel model(kHeaders);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    struct Case {
        const char* what;
        QList<LiveRow> batch;
        QList<Range> inserts;
        QList<Range> changes;
        int rows;
    };
    // The cases run in order on one model, so each starts from the rows the one before left. In
    // the second, "a" and "c" change on rows 0 and 2 while "b" between them is the same, which
    // gives two separate runs; "d" is appended as row 3.
    const Case cases[] = {
        { "three new rows", { Row("a", 1), Row("b", 2), Row("c", 3) }, { { 0, 2 } }, {}, 3 },
        { "two apart change, one stays, one is new", { Row("a", 10), Row("c", 30), Row("b", 2), Row("d", 4) },
            { { 3, 3 } }, { { 0, 0 }, { 2, 2 } }, 4 },
        { "adjacent changes in any order make one run", { Row("c", 31), Row("b", 21), Row("d", 41) }, {}, { { 1, 3 } },
            4 },
        { "the last row of a key wins, new or known", { Row("e", 5), Row("a", 11), Row("e", 6), Row("a", 12) },
            { { 4, 4 } }, { { 0, 0 } }, 5 },
        { "an empty batch", {}, {}, {}, 5 },
        { "the same values again", { Row("a", 12), Row("e", 6) }, {}, {}, 5 },
    };
    for (const Case& c : cases) {
        // The spies are emptied per case so that only this batch's signals are compared.
        inserted.clear();
        changed.clear();
        model.ApplyBatch(c.batch);
        QList<Range> inserts;
        // The arguments of rowsInserted are parent, first and last, hence 1 and 2.
        for (const QList<QVariant>& signal : std::as_const(inserted))
            inserts.append({ signal[1].toInt(), signal[2].toInt() });
        QList<Range> changes;
        for (const QList<QVariant>& signal : std::as_const(changed)) {
            const auto topLeft = signal[0].value<QModelIndex>();
            const auto bottomRight = signal[1].value<QModelIndex>();
            // A change range has to span all columns, from the first to the last header.
            EXPECT_EQ(topLeft.column(), 0) << c.what;
            EXPECT_EQ(bottomRight.column(), kHeaders.size() - 1) << c.what;
            changes.append({ topLeft.row(), bottomRight.row() });
        }
        EXPECT_EQ(inserts, c.inserts) << c.what;
        EXPECT_EQ(changes, c.changes) << c.what;
        EXPECT_EQ(model.rowCount(), c.rows) << c.what;
    }
    EXPECT_EQ(reset.count(), 0);

    EXPECT_EQ(model.RowOf(QStringLiteral("e")), 4);
    EXPECT_EQ(model.RowOf(QStringLiteral("z")), -1);
    EXPECT_EQ(Values(model, 0), (QVariantList { QStringLiteral("a"), 12, QStringLiteral("ok") }));
    EXPECT_EQ(Values(model, 4), (QVariantList { QStringLiteral("e"), 6, QStringLiteral("ok") }));
    // Row 3 is "d", last set to 41 by the third case.
    EXPECT_EQ(model.index(3, 1).data(tw::ui::RawValueRole), QVariant(41));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole), QVariant(QStringLiteral("Value")));

    // Values beyond the columns are dropped, missing ones are empty.
    model.ApplyBatch({ { QStringLiteral("f"), { 1, 2, 3, 4 } }, { QStringLiteral("g"), { 7 } } });
    EXPECT_EQ(Values(model, 5), (QVariantList { 1, 2, 3 }));
    EXPECT_EQ(Values(model, 6), (QVariantList { 7, QVariant(), QVariant() }));
}

TEST(LiveRowsModelTest, AMessageWithoutABatchIsDropped)
{
    LiveRowsModel model(kHeaders);
    tw::shell::ReceiverRegistry receivers;
    const quint32 id = receivers.add(&model);
    const QEvent::Type type = tw::shell::MessageRegistry::type(LiveRowsModel::kBatchMessage);
    // The message counts as answered even without its batch, so the status can't tell the two
    // sends apart; the single row at the end shows that only the second had an effect.
    EXPECT_EQ(receivers.send(id, type, 0, 0).status, tw::shell::SendStatus::Answered);
    EXPECT_EQ(receivers.send(id, type, 0, 0, std::make_unique<LiveRowsBatch>(QList<LiveRow> { Row("a", 1) })).status,
        tw::shell::SendStatus::Answered);
    EXPECT_EQ(model.rowCount(), 1);
}

// A worker posts 10,000 records in bursts of batches; each batch updates
// the rows the one before it added and adds rows of its own.
TEST(LiveRowsModelTest, BatchesPostedByAWorkerInBurstsEachInsertOnceAndChangeAtMostOnce)
{
    constexpr int kBatches = 100;
    constexpr int kRecordsPerBatch = 100;
    // Must not exceed the 60 rows that a later batch adds, or a batch would name keys the one
    // before it had not added, and the row count worked out below would be off.
    constexpr int kUpdatesPerBatch = 40;
    constexpr int kBurst = 10;
    LiveRowsModel model(kHeaders);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    tw::shell::ReceiverRegistry receivers;
    const quint32 id = receivers.add(&model);
    const QEvent::Type type = tw::shell::MessageRegistry::type(LiveRowsModel::kBatchMessage);

    // A plain int is enough: the worker alone writes it, and the main thread reads it only after
    // the join.
    int records = 0;
    std::thread worker([&] {
        int next = 0; // the key of the next new row
        int previous = 0; // the first key the batch before added
        for (int batch = 0; batch < kBatches; ++batch) {
            QList<LiveRow> rows;
            const int updates = batch == 0 ? 0 : kUpdatesPerBatch;
            for (int i = 0; i < updates; ++i) {
                const QString key = QStringLiteral("host-%1").arg(previous + i);
                rows.append({ key, { key, batch, QStringLiteral("updated") } });
            }
            // Taken after the updates and before the new rows: batch 1 updates host-0 to host-39,
            // then adds host-100 to host-159, and batch 2 updates from host-100.
            previous = next;
            for (int i = updates; i < kRecordsPerBatch; ++i, ++next) {
                const QString key = QStringLiteral("host-%1").arg(next);
                rows.append({ key, { key, batch, QStringLiteral("new") } });
            }
            // Counted before the post, which moves the rows out.
            records += static_cast<int>(rows.size());
            receivers.post(id, type, batch, 0, std::make_unique<LiveRowsBatch>(std::move(rows)));
            // The short pause after every tenth batch lets the main thread drain some messages, so
            // delivery overlaps with posting.
            if (batch % kBurst == kBurst - 1)
                QThread::msleep(2);
        }
    });
    // Bounds the wait to 60 seconds, so a lost batch ends in a failed count and not in a hang.
    const QDeadlineTimer bound(60000);
    while (inserted.count() < kBatches && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The join has to come before the ASSERT below, which may leave the test early; destroying a
    // thread that is still joinable ends the process. The worker also uses locals of this function
    // by reference.
    worker.join();
    // Delivers whatever is still queued, so that a surplus insertion would be counted too.
    QCoreApplication::processEvents();

    EXPECT_EQ(records, 10000);
    EXPECT_EQ(inserted.count(), kBatches);
    // The 40 updated rows of a batch lie next to each other, so they form one run and one signal.
    EXPECT_LE(changed.count(), kBatches);
    // The first batch adds 100 rows and the other 99 add 60 each: 100 + 99 * 60 = 6040.
    const int rows = kRecordsPerBatch + (kBatches - 1) * (kRecordsPerBatch - kUpdatesPerBatch);
    ASSERT_EQ(model.rowCount(), rows);
    // Rows keep the order they were added in and hold their last values.
    EXPECT_EQ(model.RowOf(QStringLiteral("host-0")), 0);
    EXPECT_EQ(model.RowOf(QStringLiteral("host-%1").arg(rows - 1)), rows - 1);
    // Only batch 1 updates host-0, as batch 2 already starts at host-100, so the value stays 1.
    EXPECT_EQ(Values(model, 0), (QVariantList { QStringLiteral("host-0"), 1, QStringLiteral("updated") }));
    // The last row comes from batch 99, which has no successor to update it.
    EXPECT_EQ(model.index(rows - 1, 1).data(), QVariant(kBatches - 1));
    EXPECT_EQ(model.index(rows - 1, 2).data(), QVariant(QStringLiteral("new")));
}

} // namespace live_rows_model_test

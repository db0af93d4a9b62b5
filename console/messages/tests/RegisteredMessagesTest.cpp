/*
 * Tests how registered messages travel to a QObject receiver and what becomes of the record they
 * carry. A test adds a Receiver to the ReceiverRegistry and posts or sends to its id, mostly from
 * a JobThread. The test's own thread, where the receiver lives, must process events before a
 * queued message reaches Receiver::event, the MessageMap and a handler. The handlers note what
 * came, and CountedRecord counts destructions across threads, so that a leak or a double free
 * shows as a wrong number.
 */
#include "console/messages/MessageMap.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include "console/messages/tests/JobThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>

namespace registered_messages_test {

using namespace tw::shell;

// Counts destructions, so that a test sees a record freed exactly once.
class CountedRecord final : public MessageRecord {
public:
    explicit CountedRecord(QString text)
        : text(std::move(text))
    {
    }
    // Counts in an atomic because a record may be freed on a worker thread as well as on the
    // test's own.
    ~CountedRecord() override { ++destroyed; }

    QString text;
    // Shared by all tests of the process, so the fixture sets it back to 0 before each one.
    static inline std::atomic<int> destroyed { 0 };
};

// A receiver that keeps what it was handed and where, answering twice wParam.
class Receiver : public QObject {
public:
    struct Received {
        QEvent::Type type;
        qint64 wParam;
        qint64 lParam;
        QString text;
        bool onOwnThread;
    };
    QList<Received> received;

    Receiver()
    {
        m_messages.On<CountedRecord>(RegisteredMessage::DisplayData, &Receiver::OnDisplayData);
        m_messages.On(RegisteredMessage::Start, &Receiver::OnStart);
    }

    // What the map does not take goes on to QObject, which still needs its own events.
    bool event(QEvent* e) override { return m_messages.Dispatch(e) || QObject::event(e); }

private:
    // The record arrives by value, so it is freed when the handler returns; its text is copied
    // into the list before that.
    qint64 OnDisplayData(std::unique_ptr<CountedRecord> record, qint64 wParam, qint64 lParam)
    {
        return keep(MessageRegistry::type(RegisteredMessage::DisplayData), wParam, lParam, record->text);
    }
    qint64 OnStart(qint64 wParam, qint64 lParam)
    {
        return keep(MessageRegistry::type(RegisteredMessage::Start), wParam, lParam, QString());
    }
    qint64 keep(QEvent::Type type, qint64 wParam, qint64 lParam, const QString& text)
    {
        // The thread is compared here, inside the handler, because only here is it known which
        // thread made the call.
        received.append({ type, wParam, lParam, text, QThread::currentThread() == thread() });
        // Doubling tells a true answer from an echoed wParam: 21 sent must come back as 42.
        return wParam * 2;
    }

    MessageMap m_messages { this };
};

using job_thread::JobThread;

// Runs the event loop until the condition holds (bounded, never timed).
bool processEventsUntil(const std::function<bool()>& condition)
{
    // Ten seconds is only the bound for a failing test. The condition is checked before each round
    // of events and once more at the end, so one that comes true in the last round still counts.
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

class RegisteredMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { CountedRecord::destroyed = 0; }
    // A member of the fixture, so it outlives the receivers and workers that are locals of a test
    // body.
    ReceiverRegistry registry;
    const QEvent::Type start = MessageRegistry::type(RegisteredMessage::Start);
};

TEST(MessageRegistry, NamesAndTypesOfTheTable)
{
    EXPECT_EQ(static_cast<int>(RegisteredMessage::Count), 125);
    EXPECT_EQ(MessageRegistry::fullName(RegisteredMessage::Start), QStringLiteral("RegisteredMessage::Start"));
    EXPECT_EQ(MessageRegistry::fullName(RegisteredMessage::CCustomCreateMenuDrag),
        QStringLiteral("RegisteredMessage::CCustomCreateMenu::Drag"));
    // Count is the end mark of the table and no message: it has no name and no event type.
    EXPECT_EQ(MessageRegistry::fullName(RegisteredMessage::Count), QString());
    EXPECT_EQ(MessageRegistry::type(RegisteredMessage::Count), QEvent::None);

    std::set<int> types;
    for (int i = 0; i < static_cast<int>(RegisteredMessage::Count); ++i) {
        const auto message = static_cast<RegisteredMessage>(i);
        const QEvent::Type type = MessageRegistry::type(message);
        EXPECT_GE(type, QEvent::User);
        EXPECT_EQ(MessageRegistry::nameOf(type), MessageRegistry::fullName(message));
        EXPECT_EQ(MessageRegistry::registerName(MessageRegistry::fullName(message)), type);
        types.insert(type);
        // Registered in one run in table order: consecutive numbers.
        if (i > 0) {
            // The numbers run downwards, as QEvent::registerEventType hands them out from the top:
            // after an entry with number n comes n - 1.
            EXPECT_EQ(type, MessageRegistry::type(static_cast<RegisteredMessage>(i - 1)) - 1);
        }
    }
    // A set drops duplicates, so 125 entries mean that no two messages share a type.
    EXPECT_EQ(types.size(), 125u);
}

TEST(MessageRegistry, FurtherNamesKeepTheirNumber)
{
    const QString name = QStringLiteral("RegisteredMessage::SomethingNew");
    const QEvent::Type type = MessageRegistry::registerName(name);
    EXPECT_NE(type, QEvent::None);
    EXPECT_EQ(MessageRegistry::registerName(name), type);
    EXPECT_EQ(MessageRegistry::nameOf(type), name);
    // Qt's own event types have no name in the registry, which is how a receiver tells them from
    // registered messages.
    EXPECT_TRUE(MessageRegistry::nameOf(QEvent::Timer).isEmpty());
}

TEST_F(RegisteredMessagesTest, ReceiversGetDistinctIdsAndLeaveWhenDestroyed)
{
    auto first = std::make_unique<Receiver>();
    Receiver second;
    const quint32 firstId = registry.add(first.get());
    const quint32 secondId = registry.add(&second);
    EXPECT_NE(firstId, 0u);
    EXPECT_NE(firstId, secondId);
    // Adding the same receiver again gives back the id it already has.
    EXPECT_EQ(registry.add(&second), secondId);
    // Destroyed without a call to remove: the registry has to notice by itself.
    first.reset();
    EXPECT_FALSE(registry.contains(firstId));
    EXPECT_TRUE(registry.contains(secondId));
    registry.remove(secondId);
    EXPECT_FALSE(registry.contains(secondId));
}

TEST_F(RegisteredMessagesTest, PostFromWorkerThreadReachesTheUiThreadWithItsRecord)
{
    Receiver receiver;
    const quint32 id = registry.add(&receiver);
    const QEvent::Type reply = MessageRegistry::type(RegisteredMessage::DisplayData);
    // The job captures locals by reference, so the worker is closed before the test body ends.
    JobThread worker(
        [&] { registry.post(id, reply, 7, 9, std::make_unique<CountedRecord>(QStringLiteral("reply lines"))); });
    ASSERT_TRUE(worker.Start(256000, JobThread::kInfinite).isOk());
    worker.GetWorkEvent()->set();
    // The post only queues the message; it is handled on this thread, inside this loop.
    ASSERT_TRUE(processEventsUntil([&] { return !receiver.received.isEmpty(); }));
    worker.Close();

    const Receiver::Received& got = receiver.received.first();
    EXPECT_EQ(got.type, reply);
    EXPECT_EQ(got.wParam, 7);
    EXPECT_EQ(got.lParam, 9);
    EXPECT_EQ(got.text, QStringLiteral("reply lines"));
    EXPECT_TRUE(got.onOwnThread);
    EXPECT_EQ(CountedRecord::destroyed, 1);
}

TEST_F(RegisteredMessagesTest, RecordForAReceiverThatHasGoneIsFreedOnce)
{
    auto receiver = std::make_unique<Receiver>();
    const quint32 id = registry.add(receiver.get());
    receiver.reset();
    // A post to an id that is gone returns false and frees the record at once, with no event left
    // to carry it.
    EXPECT_FALSE(registry.post(id, start, 0, 0, std::make_unique<CountedRecord>(QStringLiteral("late"))));
    EXPECT_EQ(CountedRecord::destroyed, 1);
    EXPECT_EQ(registry.send(id, start, 0, 0, std::make_unique<CountedRecord>(QStringLiteral("later"))).status,
        SendStatus::NoReceiver);
    // The count runs on from the post above: one record from the post and one from the send.
    EXPECT_EQ(CountedRecord::destroyed, 2);
}

TEST_F(RegisteredMessagesTest, QueuedRecordIsFreedOnceWhenTheReceiverGoesFirst)
{
    auto receiver = std::make_unique<Receiver>();
    const quint32 id = registry.add(receiver.get());
    JobThread worker([&] {
        for (int i = 0; i < 3; ++i)
            registry.post(id, start, i, 0, std::make_unique<CountedRecord>(QStringLiteral("queued")));
    });
    ASSERT_TRUE(worker.Start().isOk());
    worker.GetWorkEvent()->set();
    // Yields without processing events, so that all three messages are still queued when the
    // receiver is destroyed.
    while (!worker.done)
        QThread::yieldCurrentThread();
    worker.Close();
    EXPECT_EQ(CountedRecord::destroyed, 0);
    receiver.reset(); // before the events were handled
    // Destroying a QObject removes the events still posted to it, and each event takes its record
    // along.
    EXPECT_EQ(CountedRecord::destroyed, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(CountedRecord::destroyed, 3);
}

TEST_F(RegisteredMessagesTest, SendFromWorkerWaitsForTheResult)
{
    Receiver receiver;
    const quint32 id = registry.add(&receiver);
    // Stays -1 if the job never stored an answer, and becomes -2 if the send ended in any way but
    // Answered.
    std::atomic<qint64> result { -1 };
    const QEvent::Type reply = MessageRegistry::type(RegisteredMessage::DisplayData);
    JobThread worker([&] {
        const SendAnswer answer
            = registry.send(id, reply, 21, 0, std::make_unique<CountedRecord>(QStringLiteral("sent")));
        result = answer.status == SendStatus::Answered ? answer.result : -2;
    });
    ASSERT_TRUE(worker.Start().isOk());
    worker.GetWorkEvent()->set();
    // The send is answered from this loop; a plain wait for the worker would leave the message
    // unhandled.
    ASSERT_TRUE(processEventsUntil([&] { return worker.done.load(); }));
    worker.Close();
    EXPECT_EQ(result, 42);
    ASSERT_EQ(receiver.received.size(), 1);
    EXPECT_EQ(receiver.received.first().text, QStringLiteral("sent"));
    EXPECT_EQ(CountedRecord::destroyed, 1);
}

// A worker that stops inside a send must end although the UI thread, which
// would handle the message, is itself waiting for the worker.
TEST_F(RegisteredMessagesTest, WorkerSendingToAClosingReceiverEnds)
{
    Receiver receiver;
    const quint32 id = registry.add(&receiver);
    const QEvent::Type reply = MessageRegistry::type(RegisteredMessage::DisplayData);
    std::atomic<bool> sending { false };
    // Starts as a value the test does not expect, so that the check passes only if the send has
    // written Closing.
    std::atomic<SendStatus> status { SendStatus::Answered };
    JobThread worker([&] {
        sending = true;
        // No time limit: only the closing mark can end this send.
        status = registry
                     .send(id, reply, 1, 0, std::make_unique<CountedRecord>(QStringLiteral("late reply")),
                         std::chrono::milliseconds::max())
                     .status;
    });
    ASSERT_TRUE(worker.Start().isOk());
    worker.GetWorkEvent()->set();
    const QDeadlineTimer bound(30000);
    while (!sending && !bound.hasExpired())
        QThread::yieldCurrentThread();
    QThread::msleep(20); // most likely inside the send by now; either way it is answered Closing

    // The mark has to come before the wait: this thread handles no more events, so a send without
    // a limit would hold the worker until WaitForStop gives up.
    registry.setClosing(id, true);
    worker.Stop();
    ASSERT_TRUE(worker.WaitForStop(30000));
    EXPECT_EQ(status, SendStatus::Closing);
    // The mark also refuses a send made on the receiver's own thread.
    EXPECT_EQ(registry.send(id, start, 1, 0).status, SendStatus::Closing);

    // The withdrawn message is never handled; its record is freed once.
    QCoreApplication::processEvents();
    EXPECT_TRUE(receiver.received.isEmpty());
    EXPECT_EQ(CountedRecord::destroyed, 1);

    // Closing can be taken back: the next send is handled again and answers 4 * 2.
    registry.setClosing(id, false);
    EXPECT_EQ(registry.send(id, start, 4, 0).result, 8);
}

// Past its limit a send is answered TimedOut: its message is withdrawn, or
// with KeepQueued handled once the receiver takes its events again.
TEST_F(RegisteredMessagesTest, SendNotAnsweredWithinItsLimitIsWithdrawnOrKeptQueued)
{
    // One run per policy, with the number of messages the receiver should have handled at the end.
    struct Case {
        OnSendTimeout onTimeout;
        qsizetype handled;
    };
    for (const Case& test : { Case { OnSendTimeout::Withdraw, 0 }, Case { OnSendTimeout::KeepQueued, 1 } }) {
        // SetUp runs once for the whole test, so the second case needs its own reset.
        CountedRecord::destroyed = 0;
        Receiver receiver;
        const quint32 id = registry.add(&receiver);
        const QEvent::Type reply = MessageRegistry::type(RegisteredMessage::DisplayData);
        std::atomic<SendStatus> status { SendStatus::Answered };
        JobThread worker([&] {
            status = registry
                         .send(id, reply, 1, 0, std::make_unique<CountedRecord>(QStringLiteral("slow")),
                             std::chrono::milliseconds(50), test.onTimeout)
                         .status;
        });
        ASSERT_TRUE(worker.Start().isOk());
        worker.GetWorkEvent()->set();
        // This thread does not handle events until the worker has given up.
        const QDeadlineTimer bound(30000);
        while (!worker.done && !bound.hasExpired())
            QThread::yieldCurrentThread();
        worker.Stop();
        ASSERT_TRUE(worker.WaitForStop(30000));
        // The sender gets the same answer under both policies; they differ only in what happens to
        // the message.
        EXPECT_EQ(status, SendStatus::TimedOut);

        // The first chance for the message to be handled: a withdrawn one is gone, a kept one
        // arrives now although its sender has stopped waiting.
        QCoreApplication::processEvents();
        ASSERT_EQ(receiver.received.size(), test.handled);
        if (test.handled > 0) {
            EXPECT_EQ(receiver.received.front().text, QStringLiteral("slow"));
        }
        EXPECT_EQ(CountedRecord::destroyed, 1);
    }
}

TEST_F(RegisteredMessagesTest, SendOnTheReceiversThreadIsDirect)
{
    Receiver receiver;
    const quint32 id = registry.add(&receiver);
    // Returns with the answer although no events are processed here, since the handler is called
    // directly: 5 becomes 10.
    const SendAnswer answer = registry.send(id, start, 5, 0);
    EXPECT_EQ(answer.status, SendStatus::Answered);
    EXPECT_EQ(answer.result, 10);
    EXPECT_EQ(receiver.received.size(), 1);
}

TEST_F(RegisteredMessagesTest, UntakenRecordIsFreedWithTheEvent)
{
    {
        RegisteredMessageEvent event(start, 0, 0, std::make_unique<CountedRecord>(QStringLiteral("kept")));
        // recordAs only looks at the record; the event still owns it and frees it at the end of
        // the block.
        EXPECT_NE(event.recordAs<CountedRecord>(), nullptr);
    }
    EXPECT_EQ(CountedRecord::destroyed, 1);
}

} // namespace registered_messages_test

/*
 * Checks how MessageMap routes events to a small receiver: which handlers run, what they get and
 * who holds the record afterwards. Frame fills its map in the constructor and notes what its
 * handlers receive. The tests build events on the stack and pass them either straight to the map,
 * to see its return value, or through Qt, to include the fallback to QObject::event().
 */
#include "console/messages/MessageMap.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

namespace message_map_test {

using namespace tw::shell;

class ReplyRecord final : public MessageRecord {
public:
    explicit ReplyRecord(QString lines)
        : lines(std::move(lines))
    {
    }
    QString lines;
};

// A record of the wrong type for the handlers of Frame: recordAs<ReplyRecord>() returns null for
// it.
class StatusRecord final : public MessageRecord { };

// A window-like receiver with one record message and one plain message.
class Frame final : public QObject {
public:
    Frame()
    {
        // m_messages is already constructed when this body runs, and the object already has the
        // dynamic type Frame, so the cast inside On() succeeds.
        m_messages.On<ReplyRecord>(RegisteredMessage::DisplayData, &Frame::OnDisplayData);
        m_messages.On(RegisteredMessage::Compress, &Frame::OnCompress);
        m_messages.OnMaybe<ReplyRecord>(RegisteredMessage::CreateDisplay, &Frame::OnCreateDisplay);
    }
    bool event(QEvent* e) override { return m_messages.Dispatch(e) || QObject::event(e); }
    bool dispatch(QEvent* e) const { return m_messages.Dispatch(e); }

    QStringList replies;
    // Stays -1 until OnCompress runs, which tells an unhandled message from one that carried 0.
    qint64 compress = -1;
    // What OnCreateDisplay got: its values and the record's lines, "-" without one.
    QStringList created;

private:
    // Needs no null check: the map drops a message without a ReplyRecord before it gets here.
    void OnDisplayData(std::unique_ptr<ReplyRecord> record) { replies.append(record->lines); }
    qint64 OnCompress(qint64, qint64 lParam)
    {
        compress = lParam;
        return 1;
    }

    void OnCreateDisplay(std::unique_ptr<ReplyRecord> record, qint64 wParam, qint64 lParam)
    {
        created.append(
            QStringLiteral("%1 %2 %3").arg(wParam).arg(lParam).arg(record ? record->lines : QStringLiteral("-")));
    }

    MessageMap m_messages { this };
};

TEST(MessageMap, RecordMessagesReachTheirHandlerOnlyWithTheirRecordType)
{
    const QEvent::Type displayData = MessageRegistry::type(RegisteredMessage::DisplayData);
    struct Case {
        const char* name;
        std::unique_ptr<MessageRecord> record;
        // Whether the handler ran, not what Dispatch returns: a dropped message still gives true.
        bool handled;
        bool kept;
    };
    Case cases[] = {
        { "its own record", std::make_unique<ReplyRecord>(QStringLiteral("lines")), true, false },
        { "no record", nullptr, false, false },
        { "another record", std::make_unique<StatusRecord>(), false, true },
    };
    for (Case& c : cases) {
        Frame frame;
        RegisteredMessageEvent event(displayData, 0, 0, std::move(c.record));
        EXPECT_TRUE(frame.dispatch(&event)) << c.name;
        EXPECT_EQ(frame.replies.size(), c.handled ? 1 : 0) << c.name;
        // A record the handler did not take stays with the event, which frees it.
        EXPECT_EQ(event.record() != nullptr, c.kept) << c.name;
    }
}

TEST(MessageMap, AMaybeRecordHandlerTakesItsRecordWhenThereIsOne)
{
    const QEvent::Type createDisplay = MessageRegistry::type(RegisteredMessage::CreateDisplay);
    Frame frame;
    RegisteredMessageEvent withRecord(createDisplay, 2, 0, std::make_unique<ReplyRecord>(QStringLiteral("saved")));
    RegisteredMessageEvent without(createDisplay, 1, 7);
    // The handler runs for the wrong record type too, but with a null record, hence "2 0 -" below.
    RegisteredMessageEvent other(createDisplay, 2, 0, std::make_unique<StatusRecord>());
    for (RegisteredMessageEvent* event : { &withRecord, &without, &other })
        EXPECT_TRUE(frame.dispatch(event));
    EXPECT_EQ(
        frame.created, (QStringList { QStringLiteral("2 0 saved"), QStringLiteral("1 7 -"), QStringLiteral("2 0 -") }));
    EXPECT_EQ(withRecord.record(), nullptr) << "taken by the handler";
    EXPECT_NE(other.record(), nullptr) << "left with the event, which frees it";
}

TEST(MessageMap, PlainMessagesGetBothValuesAndAnswer)
{
    Frame frame;
    RegisteredMessageEvent event(MessageRegistry::type(RegisteredMessage::Compress), 0, 1);
    QCoreApplication::sendEvent(&frame, &event);
    EXPECT_EQ(frame.compress, 1);
    // This 1 is the return value of OnCompress, which Dispatch stores in the event; the 1 checked
    // before it is lParam.
    EXPECT_EQ(event.result(), 1);
}

TEST(MessageMap, OtherEventsAreLeftToTheOwner)
{
    Frame frame;
    // Another registered message, and a plain event that happens to carry a
    // registered number.
    RegisteredMessageEvent start(MessageRegistry::type(RegisteredMessage::Start), 0, 0);
    QEvent foreign(MessageRegistry::type(RegisteredMessage::Compress));
    // Start has no handler in this map, so the lookup fails; the foreign event finds the Compress
    // handler but fails the cast to RegisteredMessageEvent.
    EXPECT_FALSE(frame.dispatch(&start));
    EXPECT_FALSE(frame.dispatch(&foreign));
    QCoreApplication::sendEvent(&frame, &foreign);
    EXPECT_EQ(frame.compress, -1);
}

} // namespace message_map_test

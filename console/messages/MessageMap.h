#pragma once
// The registered messages one receiver handles: a table from message to
// handler, filled in the receiver's constructor and consulted by its event().
//
//     m_messages.On<CReplyRecord>(RegisteredMessage::DisplayData, &CDisplayFrame::OnDisplayData);
//     m_messages.On(RegisteredMessage::Start, &CMainFrame::OnStart);
//     bool CDisplayFrame::event(QEvent* e) { return m_messages.Dispatch(e) || QWidget::event(e); }
//
// A record handler takes the message's record, `void OnX(std::unique_ptr<Record>)`,
// and may take the two values after it; a message without the record type
// it expects (none, or another type) is dropped with its record. A plain handler takes the two values,
// `void OnY(qint64 wParam, qint64 lParam)`. A message whose values say
// whether it carries a record takes OnMaybe: its handler gets the record,
// or null when the message carries none of that type, and the two values.
// Each may return qint64 instead of void: the result a synchronous sender
// gets. A message whose sender has
// withdrawn it (time limit, receiver closing) is dropped unhandled.
//
// The map belongs to its owner and is used on the owner's thread only.

#include "console/messages/MessageRecord.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QEvent>
#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>

namespace tw::shell {

class MessageMap {
public:
    // `owner` is the object whose handlers the map calls; it must be of the
    // class that declares them.
    explicit MessageMap(QObject* owner);

    template <typename Record, typename Owner, typename Result>
    void On(RegisteredMessage message, Result (Owner::*handler)(std::unique_ptr<Record>))
    {
        if (Owner* owner = ownerAs<Owner>()) {
            addRecordHandler<Record>(
                message, [owner, handler](std::unique_ptr<Record> record, const RegisteredMessageEvent&) {
                    return call(owner, handler, std::move(record));
                });
        }
    }

    template <typename Record, typename Owner, typename Result>
    void On(RegisteredMessage message, Result (Owner::*handler)(std::unique_ptr<Record>, qint64, qint64))
    {
        if (Owner* owner = ownerAs<Owner>()) {
            addRecordHandler<Record>(
                message, [owner, handler](std::unique_ptr<Record> record, const RegisteredMessageEvent& event) {
                    return call(owner, handler, std::move(record), event.wParam(), event.lParam());
                });
        }
    }

    template <typename Record, typename Owner, typename Result>
    void OnMaybe(RegisteredMessage message, Result (Owner::*handler)(std::unique_ptr<Record>, qint64, qint64))
    {
        static_assert(std::is_base_of_v<MessageRecord, Record>);
        if (Owner* owner = ownerAs<Owner>()) {
            add(message, [owner, handler](RegisteredMessageEvent& event) -> qint64 {
                std::unique_ptr<Record> record;
                if (event.recordAs<Record>() != nullptr)
                    record.reset(static_cast<Record*>(event.takeRecord().release()));
                return call(owner, handler, std::move(record), event.wParam(), event.lParam());
            });
        }
    }

    template <typename Owner, typename Result>
    void On(RegisteredMessage message, Result (Owner::*handler)(qint64, qint64))
    {
        if (Owner* owner = ownerAs<Owner>()) {
            add(message, [owner, handler](RegisteredMessageEvent& event) -> qint64 {
                return call(owner, handler, event.wParam(), event.lParam());
            });
        }
    }

    // Hands one of the map's messages to its handler and returns true (also
    // when the message is dropped); false for every other event.
    bool Dispatch(QEvent* event) const;

private:
    using Handler = std::function<qint64(RegisteredMessageEvent&)>;

    template <typename Owner> Owner* ownerAs() const
    {
        static_assert(std::is_base_of_v<QObject, Owner>);
        auto* owner = dynamic_cast<Owner*>(m_owner);
        Q_ASSERT(owner != nullptr);
        return owner;
    }

    template <typename Owner, typename Method, typename... Args>
    static qint64 call(Owner* owner, Method handler, Args&&... args)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Method, Owner*, Args...>>) {
            (owner->*handler)(std::forward<Args>(args)...);
            return 0;
        } else {
            return (owner->*handler)(std::forward<Args>(args)...);
        }
    }

    // Takes the record out of the event and hands it to `invoke`; drops a
    // message without a record of that type.
    template <typename Record, typename Invoke> void addRecordHandler(RegisteredMessage message, Invoke invoke)
    {
        static_assert(std::is_base_of_v<MessageRecord, Record>);
        add(message, [invoke](RegisteredMessageEvent& event) -> qint64 {
            if (event.recordAs<Record>() == nullptr)
                return 0;
            std::unique_ptr<Record> record(static_cast<Record*>(event.takeRecord().release()));
            return invoke(std::move(record), event);
        });
    }

    void add(RegisteredMessage message, Handler handler);

    QObject* m_owner;
    QHash<int, Handler> m_handlers;
};

} // namespace tw::shell

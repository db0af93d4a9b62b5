#pragma once
// One registered message in flight: its event type, two plain values and an
// optional record that the event owns.
//
// The record is freed with the event unless a receiver takes it; a receiver
// that has gone therefore never leaks a record, and nothing is freed twice.
// A receiver may set a result, which a synchronous sender gets back. A
// receiver claims the message before handling it (MessageMap does): a send
// that its sender has given up is withdrawn and must not be handled.

#include "console/messages/MessageRecord.h"

#include <QEvent>
#include <QtGlobal>

#include <memory>

namespace tw::shell {

class SendCompletion;

class RegisteredMessageEvent final : public QEvent {
public:
    RegisteredMessageEvent(
        QEvent::Type type, qint64 wParam, qint64 lParam, std::unique_ptr<MessageRecord> record = nullptr);
    ~RegisteredMessageEvent() override;

    qint64 wParam() const { return m_wParam; }
    qint64 lParam() const { return m_lParam; }

    // The record, still owned by the event; null when there is none.
    MessageRecord* record() const { return m_record.get(); }
    // The record as its own type, or null when it is of another type.
    template <typename T> T* recordAs() const { return dynamic_cast<T*>(m_record.get()); }
    // Hands the record to the caller; the event holds none afterwards.
    std::unique_ptr<MessageRecord> takeRecord() { return std::move(m_record); }

    // True when the message may be handled; false when its sender has
    // withdrawn it. A posted message can always be handled.
    bool claim();

    qint64 result() const { return m_result; }
    void setResult(qint64 result) { m_result = result; }

    // Used by ReceiverRegistry::send: told when the event is gone.
    void setCompletion(std::shared_ptr<SendCompletion> completion) { m_completion = std::move(completion); }

private:
    qint64 m_wParam;
    qint64 m_lParam;
    qint64 m_result = 0;
    std::unique_ptr<MessageRecord> m_record;
    std::shared_ptr<SendCompletion> m_completion;
};

} // namespace tw::shell

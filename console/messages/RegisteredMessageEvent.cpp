#include "console/messages/RegisteredMessageEvent.h"

#include "console/messages/SendCompletion.h"

#include "base/Sanitizers.h"

namespace tw::shell {

RegisteredMessageEvent::RegisteredMessageEvent(
    QEvent::Type type, qint64 wParam, qint64 lParam, std::unique_ptr<MessageRecord> record)
    : QEvent(type)
    , m_wParam(wParam)
    , m_lParam(lParam)
    , m_record(std::move(record))
{
}

bool RegisteredMessageEvent::claim()
{
    return !m_completion || m_completion->claim();
}

RegisteredMessageEvent::~RegisteredMessageEvent()
{
    // Also when Qt drops a message posted from another thread unhandled.
    HappensAfter(this);
    // Free the record before the sender is released, so that a sender that
    // waits for its message sees the record gone as well.
    m_record.reset();
    if (m_completion)
        m_completion->finish(m_result);
}

} // namespace tw::shell

#include "console/messages/MessageMap.h"

#include "base/Sanitizers.h"

namespace tw::shell {

MessageMap::MessageMap(QObject* owner)
    : m_owner(owner)
{
}

void MessageMap::add(RegisteredMessage message, Handler handler)
{
    const QEvent::Type type = MessageRegistry::type(message);
    if (type != QEvent::None)
        m_handlers.insert(type, std::move(handler));
}

bool MessageMap::Dispatch(QEvent* event) const
{
    // A registered message may come from another thread (ReceiverRegistry).
    HappensAfter(event);
    const auto handler = m_handlers.constFind(event->type());
    if (handler == m_handlers.constEnd())
        return false;
    // Registered types are carried by RegisteredMessageEvent only; the check
    // keeps a foreign event of a recycled number from being misread.
    auto* message = dynamic_cast<RegisteredMessageEvent*>(event);
    if (message == nullptr)
        return false;
    if (message->claim())
        message->setResult((*handler)(*message));
    return true;
}

} // namespace tw::shell

/*
 * Answers for one record at a time: every call makes an EventTextCache of its own, so nothing read
 * is kept for the next.
 */
#include "agentmodule/src/registry/EventText.h"

#include "agentmodule/src/registry/EventTextCache.h"

namespace tw::quenra::registry {

std::string EventCategoryText(std::string_view logName, const EventRecord& record)
{
    return EventTextCache().CategoryText(logName, record);
}

std::string EventMessageText(std::string_view logName, const EventRecord& record)
{
    return EventTextCache().MessageText(logName, record);
}

} // namespace tw::quenra::registry

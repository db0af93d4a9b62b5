/*
 * Hands out tokens that share ownership of the window's counter.
 */
#include "console/display/PendingAlarms.h"

namespace tw::display {

PendingAlarmToken PendingAlarms::Add()
{
    return PendingAlarmToken(m_count);
}

} // namespace tw::display

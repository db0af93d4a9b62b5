/*
 * Stores differing preferences before emitting changed, so a directly connected follower reads the
 * new values.
 */
#include "console/connections/CommsSettings.h"

namespace tw::connections {

void CommsSettings::set(const CommsPreferences& preferences)
{
    if (preferences == m_preferences)
        return;
    m_preferences = preferences;
    emit changed();
}

} // namespace tw::connections

#include "console/connections/CommsSettings.h"

namespace tw::connections {

void CommsSettings::Set(const CommsPreferences& preferences)
{
    if (preferences == m_preferences)
        return;
    m_preferences = preferences;
    emit Changed();
}

} // namespace tw::connections

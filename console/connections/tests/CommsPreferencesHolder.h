#pragma once
// Communication preferences that a test sets by hand, in place of the
// program settings; built-in values at start. changed is emitted when a set
// changes a value.

#include "console/connections/CommsPreferencesSource.h"

namespace tw::connections::testing {

class CommsPreferencesHolder final : public CommsPreferencesSource {
public:
    CommsPreferences GetCommsPreferences() const override { return m_preferences; }
    void set(const CommsPreferences& preferences)
    {
        if (preferences == m_preferences)
            return;
        m_preferences = preferences;
        emit changed();
    }

private:
    CommsPreferences m_preferences;
};

} // namespace tw::connections::testing

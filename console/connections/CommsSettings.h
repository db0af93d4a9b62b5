#pragma once
// CommsSettings: the console's one copy of the communication preferences.
// The program settings set them after every load; the components that depend
// on them read them here when they act (the authorization-server client, the
// definition services) or follow changed (the comms host, whose connection
// threads must not touch this object). UI thread only.

#include "console/connections/CommsPreferences.h"

#include <QObject>

namespace tw::connections {

class CommsSettings final : public QObject {
    Q_OBJECT

public:
    // The built-in preferences.
    CommsSettings() = default;

    const CommsPreferences& get() const { return m_preferences; }
    // Emits changed when a value differs from the present one.
    void set(const CommsPreferences& preferences);

signals:
    void changed();

private:
    CommsPreferences m_preferences;
};

} // namespace tw::connections

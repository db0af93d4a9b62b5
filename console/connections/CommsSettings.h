#pragma once
// CommsSettings: the console's one copy of the communication preferences.
// The program settings set them after every load; the components that depend
// on them read them here when they act (the authorization-server client, the
// definition services) or follow Changed (the comms host, whose connection
// threads must not touch this object). UI thread only.

#include "console/connections/CommsPreferences.h"

#include <QObject>

namespace tw::connections {

class CommsSettings final : public QObject {
    Q_OBJECT

public:
    // The built-in preferences.
    CommsSettings() = default;

    const CommsPreferences& Get() const { return m_preferences; }
    // Emits Changed when a value differs from the present one.
    void Set(const CommsPreferences& preferences);

signals:
    void Changed();

private:
    CommsPreferences m_preferences;
};

} // namespace tw::connections

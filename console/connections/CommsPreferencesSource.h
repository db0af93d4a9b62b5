#pragma once
// CommsPreferencesSource: where the connections and the definition services
// read the communication preferences of the program settings. They read them
// when they act (the authorization-server client, the definition services)
// or follow changed (the comms host, whose connection threads must not touch
// this object). The program settings implement it; UI thread only.

#include "console/connections/CommsPreferences.h"

#include <QObject>

namespace tw::connections {

class CommsPreferencesSource : public QObject {
    Q_OBJECT

public:
    ~CommsPreferencesSource() override;

    virtual CommsPreferences GetCommsPreferences() const = 0;

signals:
    // Some value of the settings may have changed; followers read again.
    void changed();
};

} // namespace tw::connections

#pragma once
// The preferences of the console's Communications page, as the program
// settings give them (CommsPreferencesSource). Until the settings are loaded
// the built-in values below apply.

namespace tw::connections {

struct CommsPreferences {
    // "Comms Encryption": 0 none, 1 fastest, 3 most secure.
    static constexpr int kMostSecure = 3;
    int encryption = kMostSecure;
    // "Comms Compression": ask for compressed bodies where a request allows it.
    bool compression = true;
    // "Comms Rx Msgs To Logfile" and "Comms Tx Msgs To Logfile": trace the
    // messages received and sent to the diagnostic log.
    bool traceReceived = false;
    bool traceSent = false;
    // "File Load Status To Logfile" and "File Save Status To Logfile": log a
    // summary of each definition file loaded and each one saved.
    bool fileLoadStatus = false;
    bool fileSaveStatus = false;

    bool operator==(const CommsPreferences&) const = default;
};

} // namespace tw::connections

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
    // "Comms Recv Timeout" and "Comms Send Timeout": the time-outs, in
    // seconds, of an agent connection's socket once it is secured (the
    // socket options clamp them).
    unsigned recvTimeout = 1000;
    unsigned sendTimeout = 500;
    // Bit value 1 of "Logfile Show": trace the scripts sent to agents.
    bool traceScripts = false;

    bool operator==(const CommsPreferences&) const = default;
};

} // namespace tw::connections

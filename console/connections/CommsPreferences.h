#pragma once
// The communication preferences the authorization-server client reads. The
// program settings hand their values in after every load; until then the
// built-in values below apply.

namespace tw::connections {

struct CommsPreferences {
    // "Comms Encryption": 0 none, 1 fastest, 3 most secure.
    static constexpr int kMostSecure = 3;
    int encryption = kMostSecure;
    // "Comms Compression": ask for compressed bodies where a request allows it.
    bool compression = true;
};

} // namespace tw::connections

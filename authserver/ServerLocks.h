#pragma once
// ServerLocks: the four process-wide locks of the server.
//
// Lock order, where two are held: request before connections; request or
// connections before trace; trace before print. The request lock makes the
// server strictly serial: every request of every client is handled under it.

#include <mutex>

namespace tw::authserver {

struct ServerLocks {
    std::mutex print; // one line is printed and written
    std::mutex trace; // a trace line is formatted (then print is taken)
    std::mutex request; // one received request is handled
    std::mutex connections; // the listener's connection lists are read or changed
};

// The process-wide instance; exists before the entry runs.
ServerLocks& GetServerLocks();

} // namespace tw::authserver

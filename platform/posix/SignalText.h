#pragma once
// A signal as messages name it: "signal 9 (SIGKILL)", or "signal 40" for a
// number the C library has no name for. Any thread.

#include <string>

namespace tw {

std::string signalText(int signal);

} // namespace tw

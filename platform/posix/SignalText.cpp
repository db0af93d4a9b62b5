#include "platform/posix/SignalText.h"

#include <cstring>

namespace tw {

std::string signalText(int signal)
{
    std::string text = "signal " + std::to_string(signal);
    // The abbreviation, unlike strsignal's description, is the same in every
    // locale and safe on any thread.
    if (const char* name = ::sigabbrev_np(signal))
        text += std::string(" (SIG") + name + ")";
    return text;
}

} // namespace tw

/*
 * Derives a version and a computer name from uname's release and node name. The parsing functions
 * take plain text, and the local functions feed them; if uname fails, the result is version 0.0.0
 * or an empty name.
 */
#include "platform/hostinfo/PlatformIdentity.h"

#include "common/text/StringUtilities.h"

#include <sys/utsname.h>

namespace tw::hostinfo {
namespace {

constexpr std::size_t kComputerNameLimit = 15;

// The decimal number at the front of `text`, which then starts after it
// and one following dot.
unsigned takeNumber(std::string_view& text)
{
    unsigned value = 0;
    std::size_t i = 0;
    // The bound stops after nine significant digits, so the value cannot overflow. Digits left
    // over are not a dot, so the rest of the text is dropped.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100'000'000)
        value = value * 10 + static_cast<unsigned>(text[i++] - '0');
    const bool dot = i > 0 && i < text.size() && text[i] == '.';
    // Without a dot the text becomes empty and later numbers read 0: "6.1.0-18" stops at the dash.
    text = dot ? text.substr(i + 1) : std::string_view();
    return value;
}

} // namespace

PlatformVersion platformVersionFrom(std::string_view kernelRelease)
{
    PlatformVersion version;
    version.major = takeNumber(kernelRelease);
    version.minor = takeNumber(kernelRelease);
    version.build = takeNumber(kernelRelease);
    return version;
}

std::string computerNameFrom(std::string_view hostName)
{
    const std::string_view label = hostName.substr(0, hostName.find('.'));
    return std::string(text::cutUtf8(label, kComputerNameLimit));
}

PlatformVersion localPlatformVersion()
{
    utsname names {};
    return ::uname(&names) == 0 ? platformVersionFrom(names.release) : PlatformVersion {};
}

std::string localComputerName()
{
    utsname names {};
    return ::uname(&names) == 0 ? computerNameFrom(names.nodename) : std::string();
}

} // namespace tw::hostinfo

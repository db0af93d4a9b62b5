/*
 * Splits a text into host and port by three cases: a leading bracket, exactly one colon, or
 * neither. portText is set even when nothing follows the colon, so "host:" fails in ParsePort and
 * is not taken as a host without a port.
 */
#include "common/text/HostPortText.h"

#include "common/text/DecimalText.h"

#include <algorithm>

namespace tw::text {

std::optional<HostPort> ParseHostPort(std::string_view text)
{
    HostPort parsed;
    std::optional<std::string_view> portText;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // For "[::1]:80" close is 4, so the host is "::1" and the rest ":80".
        parsed.host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return std::nullopt;
        if (!rest.empty())
            portText = rest.substr(1);
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        const std::size_t colon = text.find(':');
        parsed.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    } else {
        parsed.host = text;
    }
    if (parsed.host.empty())
        return std::nullopt;
    if (portText) {
        parsed.port = ParsePort(*portText);
        if (!parsed.port)
            return std::nullopt;
    }
    return parsed;
}

} // namespace tw::text

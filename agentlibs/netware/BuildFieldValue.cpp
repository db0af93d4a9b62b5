/*
 * Lays out a caller's text as the bytes of one directory syntax, using the append helpers; cases
 * that break out of the switch share the error return at the end.
 */
#include "agentlibs/netware/BuildFieldValue.h"

#include <cstdlib>

#include "agentlibs/netware/NetWareValue.h"
#include "common/text/SplitText.h"

namespace tw::agentlibs::netware {

BuiltFieldValue BuildFieldValue(int syntax, std::string_view text)
{
    std::string value;
    switch (syntax) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
        AppendText(value, text);
        return { std::move(value), {} };
    // The piece count goes first: "a,,b" gives 3, then "a", an empty piece and "b". Empty text
    // takes the error return.
    case 6: {
        if (text.empty())
            break;
        const auto pieces = tw::text::SplitString(text, U',');
        AppendNumber(value, static_cast<std::uint32_t>(pieces.size()));
        for (const auto& piece : pieces)
            AppendText(value, piece);
        return { std::move(value), {} };
    }
    case 7: {
        const std::string number(text);
        // "300" becomes 44 and text without a leading number becomes 0.
        value.push_back(static_cast<char>(std::atol(number.c_str()) & 0xFF));
        return { std::move(value), {} };
    }
    case 15: {
        const std::size_t comma = text.find(',');
        AppendNumber(value, 0);
        AppendText(value, text.substr(0, comma));
        // Without a comma the whole text is the volume.
        AppendText(value, comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1));
        return { std::move(value), {} };
    }
    default:
        break;
    }
    return { std::nullopt, "Field type " + std::to_string(syntax) + " not supported" };
}

} // namespace tw::agentlibs::netware

/*
 * Converts SNMP values, identifiers and failures to text, and identifier text to numbers. A
 * received value has two forms: FormatSnmpValue gives the readable one, which callers may pass on
 * to NormaliseValueText, and FormatSnmpRawValue gives byte-wise types as decimal bytes. For
 * failures, SnmpErrorText chooses the wording from the agent's status or the system code, and
 * FormatSnmpError adds the prefix and limits the length.
 */
#include "agentlibs/snmp/SnmpText.h"

#include "common/net/LastError.h"
#include "common/net/SocketError.h"
#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"

namespace tw::agentlibs::snmp {

namespace {

// Counts input bytes before cleaning; the raw form of the same string is not cut.
constexpr std::size_t kOctetStringLimit = 4095;
constexpr std::size_t kErrorTextLimit = 1023;

std::string trimRight(std::string text)
{
    text.resize(text::TrimAsciiEnd(text, " \t\r\n\f\v").size());
    return text;
}

// Makes one line of an octet string, with commas for line breaks: "A\r\nB" becomes "A,,B" and then
// "A,B".
std::string cleanOctetString(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes.substr(0, kOctetStringLimit)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept, so UTF-8 text passes through unchanged.
        if (byte >= 0x20 && byte != 0x7F)
            text += c;
        else if (c == '\r' || c == '\n') {
            // Line breaks before the first character are dropped, so the text never starts with a
            // comma from one.
            if (!text.empty())
                text += ',';
        } else
            text += byte == 0 ? ' ' : '?';
    }
    // This goes first because removing a space can bring two commas together: "A, ,B" becomes
    // "A,,B", which the next line reduces to "A,B".
    text::ReplaceAll(text, " ,", ",");
    text::ReplaceAll(text, ",,", ",");
    text = trimRight(std::move(text));
    if (!text.empty() && text.back() == ',') {
        // A final line break leaves a comma behind; taking it off can expose a space, hence the
        // second trim.
        text.pop_back();
        text = trimRight(std::move(text));
    }
    return text;
}

std::string byteList(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        if (!text.empty())
            text += ' ';
        // The cast keeps high bytes positive: 0x41 0x00 0xFF gives "65 0 255", not -1 at the end.
        text += std::to_string(static_cast<unsigned char>(c));
    }
    return text;
}

} // namespace

// Fails only on too many numbers. Empty pieces count too, so "1..3" has three numbers and an empty
// text has one.
std::optional<OidNumbers> ParseOid(std::string_view text)
{
    OidNumbers numbers;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find_first_of(".,", at);
        // Tested before the piece is added: exactly kMaxOidNumbers numbers are accepted and one
        // more is refused.
        if (numbers.size() == kMaxOidNumbers)
            return std::nullopt;
        const std::string_view piece
            = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        numbers.push_back(text::DecimalBits(piece));
        if (end == std::string_view::npos)
            return numbers;
        at = end + 1;
    }
}

std::string FormatSnmpValue(const SnmpValue& value)
{
    switch (value.type) {
    case 2:
        // The low 32 bits are read as signed, so 4294967295 prints as -1; the counter types below
        // print the same bits as 4294967295.
        return std::to_string(static_cast<std::int32_t>(value.integer));
    case 3:
    case 48:
    case 68:
        return value.bytes;
    case 4:
        return cleanOctetString(value.bytes);
    case 5:
        return {};
    case 6:
        return FormatOidNumbers(value.oid, ", ");
    case 64: {
        std::string text;
        for (std::size_t i = 0; i < 4; ++i) {
            if (i > 0)
                text += '.';
            text += std::to_string(i < value.bytes.size() ? static_cast<unsigned char>(value.bytes[i]) : 0);
        }
        return text;
    }
    case 65:
    case 66:
    case 67:
    case 71:
        return std::to_string(static_cast<std::uint32_t>(value.integer));
    case 70:
        return std::to_string(value.counter64);
    default:
        return "Unknown type " + std::to_string(value.type);
    }
}

std::string FormatSnmpRawValue(const SnmpValue& value)
{
    // Octet strings and opaques show their bytes uncleaned and uncut. A NULL has none and gives an
    // empty text; other types look the same in both forms.
    if (value.type == 4 || value.type == 5 || value.type == 68)
        return byteList(value.bytes);
    return FormatSnmpValue(value);
}

std::string NormaliseValueText(std::string_view text)
{
    std::string result;
    for (const char c : text)
        result += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    const std::size_t start = result.find_first_not_of(' ');
    // A text of blanks alone has no start position, and substr would throw on npos.
    result = start == std::string::npos ? std::string() : trimRight(result.substr(start));
    // Runs of spaces shrink to one, so "\tA \n B" ends as "A B".
    std::string single;
    for (const char c : result)
        if (c != ' ' || single.empty() || single.back() != ' ')
            single += c;
    return single;
}

std::string FormatOidNumbers(const OidNumbers& oid, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < oid.size(); ++i) {
        if (i > 0)
            text += separator;
        text += std::to_string(oid[i]);
    }
    return text;
}

std::string SnmpErrorText(int status, std::uint32_t code)
{
    switch (status) {
    // Status 0 means the agent reported no error, so the code decides: time-out first, then the
    // socket errors, then the general system text.
    case 0: {
        if (code == kTimeoutCode)
            return "Timeout";
        if (const net::CSocketError socket(static_cast<int>(code)); socket.known())
            return socket.text();
        return text::CServerLastError(code).GetText();
    }
    case 1:
        return "The agent could not place the results of the requested operation into a single SNMP message.";
    case 2:
        return "The requested operation identified an unknown variable.";
    case 3:
        return "The requested operation tried to change a variable but it specified either a syntax or value error.";
    case 4:
        return "The requested operation tried to change a variable that was not allowed to change according to the "
               "community profile of the variable.";
    case 5:
        return "An error other than one of those listed here occurred during the requested operation.";
    default:
        return "Unknown SNMP error " + std::to_string(status);
    }
}

std::string FormatSnmpError(std::string_view prefix, int status, std::uint32_t code)
{
    std::string text = SnmpErrorText(status, code);
    // Without a prefix the colon is left out too, as SetData needs; a prefix counts towards the
    // length limit below.
    if (!prefix.empty())
        text = std::string(prefix) + ": " + text;
    if (text.size() > kErrorTextLimit)
        text.resize(kErrorTextLimit);
    return text;
}

} // namespace tw::agentlibs::snmp

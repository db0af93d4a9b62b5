#include "platform/winerror/MessageFormatter.h"

#include "platform/codec/TextCodec.h"
#include "platform/winerror/MessageTable.h"

namespace tw::winerror {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

const std::string* findText(const MessageTable* module, std::uint32_t code)
{
    if (module)
        return module->Find(code);
    const MessageTable& system = MessageTable::System();
    if (const std::string* text = system.Find(code))
        return text;
    // The system reads a Windows code wrapped as a COM result as the code itself.
    if ((code & 0xFFFF0000u) == 0x80070000u)
        return system.Find(code & 0xFFFFu);
    return nullptr;
}

// Expands the escapes and, when asked, the inserts of one message text.
std::string expand(const std::string& text, const MessageInserts& inserts)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (inserts.ignoreLineBreaks && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            i += 2;
            continue;
        }
        if (c != '%' || i + 1 >= text.size()) {
            out += c;
            ++i;
            continue;
        }
        const char next = text[i + 1];
        if (next == '0')
            break;
        if (isDigit(next)) {
            const std::size_t start = i;
            std::size_t number = static_cast<std::size_t>(next - '0');
            i += 2;
            if (i < text.size() && isDigit(text[i]))
                number = number * 10 + static_cast<std::size_t>(text[i++] - '0');
            if (i < text.size() && text[i] == '!') {
                const std::size_t close = text.find('!', i + 1);
                i = close == std::string::npos ? text.size() : close + 1;
            }
            if (!inserts.expand)
                out.append(text, start, i - start);
            else if (number <= inserts.strings.size())
                out += inserts.strings[number - 1];
            continue;
        }
        switch (next) {
        case 'n':
            out += "\r\n";
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'b':
            out += ' ';
            break;
        default:
            out += next;
            break;
        }
        i += 2;
    }
    return out;
}

} // namespace

std::optional<std::string> FormatMessageText(
    const MessageTable* module, std::uint32_t code, const MessageInserts& inserts, std::size_t bufferChars)
{
    const std::string* text = findText(module, code);
    if (!text)
        return std::nullopt;
    std::string result = expand(*text, inserts);
    if (codec::utf8ToUtf16(result).size() + 1 > bufferChars)
        return std::nullopt;
    return result;
}

std::string JoinLineEnds(std::string_view message)
{
    std::string line;
    line.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        const bool pair = i + 1 < message.size()
            && ((c == '\r' && message[i + 1] == '\n') || (c == '\n' && message[i + 1] == '\r'));
        if (pair) {
            line += ' ';
            ++i;
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace tw::winerror

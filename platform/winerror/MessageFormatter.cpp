/*
 * Turns a code and its insert strings into finished message text. findText picks the raw text, the
 * PreparedMessage constructor parses it once into pieces that point into m_literals or name an
 * insert, and Format joins the pieces in order. FormatMessageText runs these steps and bounds the
 * result twice: by bytes while it grows, then by its exact UTF-16 length.
 */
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
    // A module's table is final: neither the system's texts nor the unwrapping below is tried for
    // it.
    if (module)
        return module->Find(code);
    const MessageTable& system = MessageTable::System();
    // The whole code goes first, so a text stored under a full 0x8007xxxx value wins over the one
    // for its low 16 bits.
    if (const std::string* text = system.Find(code))
        return text;
    // The system reads a Windows code wrapped as a COM result as the code itself.
    if ((code & 0xFFFF0000u) == 0x80070000u)
        return system.Find(code & 0xFFFFu);
    return nullptr;
}

} // namespace

PreparedMessage::PreparedMessage(std::string_view text, bool expandInserts, bool ignoreLineBreaks)
{
    m_literals.reserve(text.size());
    std::size_t literalStart = 0;
    const auto endLiteral = [&] {
        if (m_literals.size() > literalStart)
            m_pieces.push_back({ static_cast<std::uint32_t>(literalStart),
                static_cast<std::uint32_t>(m_literals.size() - literalStart), 0 });
        literalStart = m_literals.size();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Only breaks written in the text itself match; the CR LF that "%n" appends goes to
        // m_literals and is not scanned again.
        if (ignoreLineBreaks && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            m_literals += ' ';
            i += 2;
            continue;
        }
        if (c != '%' || i + 1 >= text.size()) {
            m_literals += c;
            ++i;
            continue;
        }
        const char next = text[i + 1];
        if (next == '0')
            break;
        // '0' has already ended the loop, so number is 1 to 99 and an insert of 0 in a Piece can
        // mark literal text. In "%123", 12 is the insert and "3" stays text.
        if (isDigit(next)) {
            const std::size_t start = i;
            std::uint32_t number = static_cast<std::uint32_t>(next - '0');
            i += 2;
            if (i < text.size() && isDigit(text[i]))
                number = number * 10 + static_cast<std::uint32_t>(text[i++] - '0');
            // A printf format between '!' marks is skipped: inserts are strings.
            if (i < text.size() && text[i] == '!') {
                const std::size_t close = text.find('!', i + 1);
                i = close == std::string_view::npos ? text.size() : close + 1;
            }
            if (!expandInserts) {
                m_literals.append(text, start, i - start);
            } else {
                endLiteral();
                m_pieces.push_back({ 0, 0, number });
            }
            continue;
        }
        switch (next) {
        case 'n':
            m_literals += "\r\n";
            break;
        case 'r':
            m_literals += '\r';
            break;
        case 't':
            m_literals += '\t';
            break;
        case 'b':
            m_literals += ' ';
            break;
        default:
            m_literals += next;
            break;
        }
        i += 2;
    }
    endLiteral();
}

bool FitsInBuffer(std::string_view utf8, std::size_t bufferChars)
{
    // No character takes more UTF-16 units than it takes bytes.
    if (utf8.size() < bufferChars)
        return true;
    // Three characters of two bytes each fail the check above for 4 units, but convert to 3 units
    // and fit.
    return codec::utf8ToUtf16(utf8).size() < bufferChars;
}

std::size_t MostBytesInBuffer(std::size_t bufferChars)
{
    // A character of four bytes takes two units; every other, one unit for at most three bytes.
    return bufferChars == 0 ? 0 : (bufferChars - 1) * 3;
}

std::optional<std::string> FormatMessageText(
    const MessageTable* module, std::uint32_t code, const MessageInserts& inserts, std::size_t bufferChars)
{
    const std::string* text = findText(module, code);
    if (!text)
        return std::nullopt;
    std::string result;
    const PreparedMessage prepared(*text, inserts.expand, inserts.ignoreLineBreaks);
    // The byte cap stops runaway inserts early but is loose: for 4 units it admits 9 ASCII bytes,
    // which FitsInBuffer then refuses.
    if (!prepared.Format(inserts.strings, result, MostBytesInBuffer(bufferChars)) || !FitsInBuffer(result, bufferChars))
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
        // Skipping the second half keeps it from pairing again: CR LF CR gives a blank and a lone
        // CR.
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

/*
 * Turns UTF-8 texts into the ASCII forms that mail headers and bodies can carry. printable() is
 * the test behind the choices: header texts that fail it become base64 encoded words, and a body
 * with a failing line needs quoted-printable. SplitMailbox() and HeaderMailbox() are counterparts,
 * the first removing the quotes and backslashes that DisplayName() puts back for the second.
 */
#include "platform/mail/MimeText.h"

#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"

#include <algorithm>

namespace tw::mail {

namespace mime_text {

// 42 bytes are 56 base64 characters, which with "=?UTF-8?B?" and "?=" and
// a field name of ten keep each folded line within 78.
constexpr std::size_t kWordBytes = 42;
// Counted without the CR LF that ends the line.
constexpr std::size_t kMaxLine = 998;
// 76 characters with the soft break.
constexpr std::size_t kQuotedLine = 75;

// Tab passes; line ends, DEL and bytes from 0x80 do not, whether char is signed or not. An empty
// text passes.
bool printable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '\t' || (c >= 0x20 && c < 0x7F); });
}

// A last group of one or two bytes is filled up with zero bits and "=": the single byte "A" (0x41)
// becomes "QQ==".
std::string base64(std::string_view bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        unsigned value = 0;
        for (std::size_t k = 0; k < 3; ++k)
            value = (value << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0U);
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= count ? digits[(value >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return text;
}

// A backslash gives way to the character after it, but one right before the closing quote stays,
// as nothing is left for it to escape.
std::string unquoted(std::string_view name)
{
    if (name.size() < 2 || !name.starts_with('"') || !name.ends_with('"'))
        return std::string(name);
    std::string text;
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        if (name[i] == '\\' && i + 2 < name.size())
            ++i;
        text += name[i];
    }
    return text;
}

} // namespace mime_text

std::string HeaderText(std::string_view text)
{
    using namespace mime_text;
    if (printable(text))
        return std::string(text);
    std::string words;
    // Readers drop the line break and blank between neighbouring encoded words, so the pieces join
    // up again. 100 bytes of two-byte characters go as words of 42, 42 and 16 bytes.
    while (!text.empty()) {
        // Whole characters; bytes that are no UTF-8 go as they come.
        const std::size_t whole = tw::text::cutUtf8(text, kWordBytes).size();
        // Taking raw bytes when no whole character is found keeps end above zero; otherwise the
        // loop would never finish.
        const std::size_t end = whole > 0 ? whole : std::min(text.size(), kWordBytes);
        words += (words.empty() ? "" : "\r\n ") + ("=?UTF-8?B?" + base64(text.substr(0, end)) + "?=");
        text.remove_prefix(end);
    }
    return words;
}

std::string DisplayName(std::string_view name)
{
    // Comes before the quoting, because encoded words are not decoded inside quotes.
    if (!mime_text::printable(name))
        return HeaderText(name);
    if (name.find_first_of("()<>[]:;@\\,.\"") == std::string_view::npos)
        return std::string(name);
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

Mailbox SplitMailbox(std::string_view text)
{
    using namespace mime_text;
    text = tw::text::TrimWhiteSpace(text);
    // The last "<" counts, so one inside a quoted name stays part of the name. In "Sales <x>" it
    // is at 6 of 9 characters, which leaves 9 - 6 - 2 = 1 for the address.
    const auto open = text.rfind('<');
    if (!text.ends_with('>') || open == std::string_view::npos)
        return { {}, std::string(text) };
    return { unquoted(tw::text::TrimWhiteSpace(text.substr(0, open))),
        std::string(text.substr(open + 1, text.size() - open - 2)) };
}

std::string HeaderMailbox(const Mailbox& mailbox)
{
    return mailbox.name.empty() ? mailbox.address : DisplayName(mailbox.name) + " <" + mailbox.address + ">";
}

// One such line is enough, since the encoding is declared for the whole body.
bool NeedsQuotedPrintable(const std::vector<std::string>& lines)
{
    return std::any_of(lines.begin(), lines.end(),
        [](const std::string& line) { return line.size() > mime_text::kMaxLine || !mime_text::printable(line); });
}

std::string QuotedPrintable(std::string_view line)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        // A blank that ends the line would be dropped on the way.
        const bool blank = byte == ' ' || byte == '\t';
        // "a=b " becomes "a=3Db=20": the equals sign is the escape character, and only the last
        // blank is encoded.
        const bool literal = (byte > ' ' && byte < 0x7F && byte != '=') || (blank && i + 1 < line.size());
        const std::string piece
            = literal ? std::string(1, line[i]) : std::string { '=', digits[byte >> 4], digits[byte & 0x0F] };
        // Checked before the piece is added, so no escape is split: at column 72 "=3D" still fits,
        // at 73 the break goes first.
        if (column + piece.size() > mime_text::kQuotedLine) {
            text += "=\r\n";
            column = 0;
        }
        text += piece;
        column += piece.size();
    }
    return text;
}

} // namespace tw::mail

#pragma once
// FormatMessageText: what FormatMessage does with a message of a message
// table, for the system's table or a module's own. PreparedMessage: the same
// for one text formatted again and again with other inserts.
//
// Escapes in a text: "%0" ends the message there (no line end after it),
// "%n" is CR LF, "%r" CR, "%t" a tab, "%b" a blank, "%%", "%." and "%!" the
// character itself, any other "%x" the character x. Inserts "%1" to "%99",
// each optionally followed by a printf format between '!' marks, take the
// matching insert string (the format is not applied: inserts are strings).
//
// Pure and thread-safe.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::winerror {

class MessageTable;

struct MessageInserts {
    // False: inserts stand unexpanded in the result (FORMAT_MESSAGE_IGNORE_INSERTS).
    bool expand = false;
    // Insert n takes strings[n - 1]; inserts past the end are empty.
    std::span<const std::string> strings;
    // True: every CR LF of the text (its regular line breaks) gives one blank,
    // while "%n" still gives CR LF (FORMAT_MESSAGE_MAX_WIDTH_MASK).
    bool ignoreLineBreaks = false;
};

// A message text made ready to be formatted many times: its escapes and
// line breaks worked out once, the places of its inserts kept, so that each
// formatting only puts the strings in. Formats as FormatMessageText does
// with the same inserts and line-break setting. Immutable once made.
class PreparedMessage {
public:
    PreparedMessage(std::string_view text, bool expandInserts, bool ignoreLineBreaks);

    // The text with insert n taking strings[n - 1] (none past the end), into
    // `out`, which keeps its room. `Strings` is a sequence of texts. False,
    // with `out` holding a start of the text, when the text is longer than
    // `maxBytes`: inserts multiply, so a short message with a long string
    // can make a text of gigabytes, and it stops there.
    template <typename Strings> bool Format(const Strings& strings, std::string& out, std::size_t maxBytes) const
    {
        out.clear();
        for (const Piece& piece : m_pieces) {
            std::string_view part;
            if (piece.insert == 0)
                part = std::string_view(m_literals).substr(piece.begin, piece.length);
            else if (piece.insert <= strings.size())
                part = strings[piece.insert - 1];
            if (part.size() > maxBytes - out.size())
                return false;
            out.append(part);
        }
        return true;
    }

private:
    // Literal text [begin, begin + length) of m_literals, or insert `insert`.
    struct Piece {
        std::uint32_t begin = 0;
        std::uint32_t length = 0;
        std::uint32_t insert = 0;
    };

    std::string m_literals;
    std::vector<Piece> m_pieces;
};

// Whether `utf8` and a terminating NUL fit in `bufferChars` UTF-16 code units.
bool FitsInBuffer(std::string_view utf8, std::size_t bufferChars);
// The most UTF-8 bytes a text that fits there can have (three per unit).
std::size_t MostBytesInBuffer(std::size_t bufferChars);

// The formatted text of `code`, from `module`, or from the system's table
// when `module` is null (which also reads Windows codes wrapped as COM
// results, 0x8007xxxx). Nothing when the table has no text for the code or
// when the result and its terminating NUL need more than `bufferChars`
// UTF-16 code units (FormatMessage's buffer size).
std::optional<std::string> FormatMessageText(
    const MessageTable* module, std::uint32_t code, const MessageInserts& inserts, std::size_t bufferChars);

// A message on one line: each CR LF or LF CR pair becomes one blank (so the
// final line end of most texts becomes a trailing blank); lone ones stay.
std::string JoinLineEnds(std::string_view message);

} // namespace tw::winerror

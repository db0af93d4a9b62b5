#pragma once
// FormatMessageText: what FormatMessage does with a message of a message
// table, for the system's table or a module's own.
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

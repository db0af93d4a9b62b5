#pragma once
// Message files: the message texts of an event source, in the text format
// that stands in for the message resource of a module. The event-log
// registry values "EventMessageFile", "CategoryMessageFile" and
// "ParameterMessageFile" name such files.
//
// Format (UTF-8 text, lines ended by LF; a CR before the LF, a UTF-8
// byte-order mark at the start and a missing LF after the last line are
// ignored):
//   line 1        "TWMSG 1": the format and its version
//   other lines   "<number> <text>": one message; or an empty line; or a
//                 comment line that starts with "#"
// <number> is the message number (for events the whole event identifier,
// severity bits included), decimal or hexadecimal after "0x", from 0 to
// 0xFFFFFFFF; one blank separates it from <text>. A number occurs at most once.
// <text> is the message as the message compiler stores it, one line of the
// file: "\r" stands for CR, "\n" for LF, "\t" for a tab and "\\" for a
// backslash (no other backslash pairs); every other byte stands for itself.
// A message's own line breaks are CR LF ("...first line\r\nsecond line\r\n");
// its inserts "%1" to "%99" and escapes ("%n", "%%", ...) are those that
// tw::winerror::FormatMessageText formats.
// Texts are English (United States, language 1033); a look-up in the user's
// default language finds the same texts.
//
// Example:
//   TWMSG 1
//   # categories
//   1 Disk\r\n
//   0xC0000064 The file %1 could not be opened: %2\r\n
//
// A file larger than kMaxMessageFileSize is refused; reading stops there.

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "base/Result.h"
#include "platform/winerror/MessageTable.h"

namespace tw::quenra::registry {

inline constexpr std::size_t kMaxMessageFileSize = 16 * 1024 * 1024;

// The messages of a file's text. Fails with ERROR_BAD_EXE_FORMAT, naming the
// line, when the text does not follow the format.
Result<tw::winerror::MessageTable> ParseMessageFile(std::string_view text);

// Reads and parses the file at `path`. A file that cannot be read fails with
// the Windows code of its errno (ERROR_FILE_NOT_FOUND for a missing file).
Result<tw::winerror::MessageTable> LoadMessageFile(const std::filesystem::path& path);

} // namespace tw::quenra::registry

#pragma once
// Conversions between the encodings the system's formats are defined on.
//
// Program text is UTF-8. Formats defined on UTF-16 code units (digests,
// checksums, string-array bit 31) use exact UTF-16LE. "ANSI" bytes that cross
// the wire or key a cipher are Windows-1252; String fields of messages are
// Latin-1. Characters a narrow encoding cannot hold become '?'.
// Malformed UTF-8 and unpaired surrogates decode as U+FFFD.
// All functions are pure and thread-safe.

#include <string>
#include <string_view>

namespace tw::codec {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
// Whether `utf8` decodes without a malformed sequence (a U+FFFD it holds as
// such is well-formed).
bool isWellFormedUtf8(std::string_view utf8);
// UTF-16 of text that is UTF-8 where it is well-formed; each byte of a
// malformed sequence is read as the Latin-1 character of its value.
std::u16string utf8OrLatin1ToUtf16(std::string_view bytes);

// UTF-16 code units as little-endian byte pairs, and back (an odd last byte is dropped).
std::string utf16ToLeBytes(std::u16string_view utf16);
std::u16string utf16FromLeBytes(std::string_view bytes);

// UTF-8 text as little-endian UTF-16 bytes, the input of digests defined on UTF-16.
std::string utf8ToUtf16LeBytes(std::string_view utf8);

// `text` without the UTF-8 byte-order mark (EF BB BF) that editors on other
// systems put at the start of a text file; `text` itself when it has none.
std::string_view withoutUtf8Mark(std::string_view text);
// Whether `text` begins with a UTF-16 byte-order mark, little-endian (FF FE)
// or big-endian (FE FF): a file saved as UTF-16, which a reader of UTF-8 or
// 8-bit text cannot take.
bool startsWithUtf16Mark(std::string_view text);
// Bytes that begin with a UTF-16 byte-order mark (startsWithUtf16Mark) read
// in the mark's byte order, as UTF-8 without the mark; an odd last byte is
// dropped. Bytes without such a mark come back unchanged.
std::string utf16MarkedToUtf8(std::string_view bytes);

std::string utf8ToWindows1252(std::string_view utf8);
std::string windows1252ToUtf8(std::string_view bytes);

std::string utf8ToLatin1(std::string_view utf8);
std::string latin1ToUtf8(std::string_view bytes);
// The same into `out`, whose contents it replaces and whose storage it reuses.
void latin1ToUtf8(std::string_view bytes, std::string& out);

} // namespace tw::codec

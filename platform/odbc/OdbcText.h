#pragma once
// Text at the ODBC boundary: the library calls the wide (UTF-16) entry points
// of the driver manager, the narrow ones with UTF-8 where a driver takes
// UTF-8 (see Statement), and keeps UTF-8 everywhere else.

#include <sqltypes.h>

#include <string>
#include <string_view>

namespace tw::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 16-bit SQLWCHAR");

// A wide copy of `utf8`, kept alive by the caller for the duration of the ODBC call.
std::u16string toWide(std::string_view utf8);
// `text` as the SQLWCHAR pointer the W functions take.
SQLWCHAR* sqlw(std::u16string& text);
// UTF-8 of `length` units at `text` (a negative length means NUL-terminated).
std::string fromWide(const SQLWCHAR* text, SQLLEN length = -1);
// Sets `text` (reusing its buffer) to UTF-8 that a driver gave as narrow
// text, cut after `maxUnits` UTF-16 units as a wide read is (a surrogate
// pair that does not fit is left out whole). Bytes that
// are not UTF-8 read as Latin-1, as drivers that store narrow statement texts
// byte by byte read them back wide.
void assignFromNarrow(std::string& text, std::string_view utf8, size_t maxUnits);

// Number of UTF-16 units of a UTF-8 text (characters in the sense of the
// limits the library applies: filter length, block size).
size_t utf16Length(std::string_view utf8);
// Number of characters (code points) of a UTF-8 text, as a database counts
// them against a text column's size.
size_t characterCount(std::string_view utf8);
// Cuts `text` after its first `maxCharacters` characters.
void cutToCharacters(std::string& text, size_t maxCharacters);
// Whether `text` holds only ASCII characters, which every driver takes alike
// as narrow or as wide text.
bool isAscii(std::string_view text);

// `utf8` reduced to a well-formed UTF-8 text without NUL: it ends at the first
// NUL and malformed sequences become U+FFFD.
std::string cleanText(std::string_view utf8);

std::string toLowerAscii(std::string_view text);

} // namespace tw::odbc

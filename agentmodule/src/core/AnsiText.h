#pragma once
// The module's "ANSI" texts: the 8-bit texts that scripts hand in and get
// back. On this system they are UTF-8; a byte that is not part of valid
// UTF-8 is read as Windows-1252, so no byte of a script's text is dropped.
// Thread-safe; pure but for AnsiPath, which looks at the file system.

#include <string>
#include <string_view>
#include <vector>

namespace tw::quenra {

// Valid UTF-8 as it is; every other byte as its Windows-1252 character.
std::string AnsiToUtf8(std::string_view ansi);
// The same for each text of a list.
std::vector<std::string> AnsiToUtf8(std::vector<std::string> ansi);
// The same, as UTF-16 for the calls that take wide texts.
std::u16string AnsiToWide(std::string_view ansi);
// A path a script names: its bytes as given when they name an entry the
// system holds (a name read from a folder list, which need not be UTF-8),
// otherwise AnsiToUtf8 of them.
std::string AnsiPath(std::string_view ansi);

} // namespace tw::quenra

#pragma once
// Texts of a mail in the forms its headers and body allow: header texts
// stay ASCII (other texts become UTF-8 encoded words), a display name that
// holds separators goes quoted. Texts are UTF-8; none may hold a line end
// (the sender refuses those first).

#include <string>
#include <string_view>

namespace tw::mail {

// The text as it stands when it is printable ASCII; else "=?UTF-8?B?...?="
// words of whole characters, folded so that no header line grows past 78
// characters after a field name of up to ten.
std::string HeaderText(std::string_view text);

// A display name for From: as it stands when it is plain words, quoted
// when it holds a separator (a comma would make it two addresses), encoded
// words when it is not ASCII.
std::string DisplayName(std::string_view name);

} // namespace tw::mail

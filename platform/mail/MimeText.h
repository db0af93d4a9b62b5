#pragma once
// Texts of a mail in the forms its headers and body allow: header texts
// stay ASCII (other texts become UTF-8 encoded words), a display name that
// holds separators goes quoted, a body that is not short ASCII lines goes
// quoted-printable. Texts are UTF-8; none may hold a line end (the sender
// refuses those in headers and splits body lines at them first).

#include <string>
#include <string_view>
#include <vector>

namespace tw::mail {

// The text as it stands when it is printable ASCII; else "=?UTF-8?B?...?="
// words of whole characters, folded so that no header line grows past 78
// characters after a field name of up to ten.
std::string HeaderText(std::string_view text);

// A display name for From: as it stands when it is plain words, quoted
// when it holds a separator (a comma would make it two addresses), encoded
// words when it is not ASCII.
std::string DisplayName(std::string_view name);

// An address as the user gives it: "address" or "Name <address>", the name
// plain or quoted.
struct Mailbox {
    std::string name; // unquoted; empty when none was given
    std::string address; // what the envelope takes, without brackets
};
Mailbox SplitMailbox(std::string_view text);
// "address", or the name in its header form and "<address>".
std::string HeaderMailbox(const Mailbox& mailbox);

// True when a body of these lines cannot go as it stands: a byte that is
// not printable ASCII (7-bit text is what a mail without a transfer
// encoding says it holds), or a line longer than the 998 characters SMTP
// allows.
bool NeedsQuotedPrintable(const std::vector<std::string>& lines);

// One body line quoted-printable: lines of at most 76 characters, all but
// the last ended by a soft break "=", to be joined by CR LF.
std::string QuotedPrintable(std::string_view line);

} // namespace tw::mail

#pragma once
// The text of a console link ("kor:" and a command): its decoding and its
// cut into command and arguments.

#include <QString>

namespace tw::html {

// Replaces each "%" followed by two hexadecimal digits by the character of
// that code, left to right. The search for the next "%" starts at the
// character just produced, so "%2541" gives "A".
QString DecodeKorText(const QString& text);

struct KorCommandText {
    QString command;
    QString arguments; // empty without "?"
};

// Cuts at the first "?": the command before it, the arguments after it.
KorCommandText SplitKorCommand(const QString& decoded);

} // namespace tw::html

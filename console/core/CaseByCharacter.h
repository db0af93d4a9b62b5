#pragma once
// Upper and lower case one character at a time: each character becomes its
// one-character capital or small letter (Unicode's simple mapping), or
// stays as it is when it has none (as Qt's QChar gives them). QString's
// toUpper and toLower use the full mapping, which grows some characters
// into several ("ß" into "SS", "ﬁ" into "FI", the Turkish "İ" into "i" and
// a combining dot); these keep the text's length in UTF-16 units, so a
// rule that counts or cuts the characters of the cased text still meets
// the ones it was given, and two texts are never made alike that only the
// full mapping would. Alike in every locale; a lone surrogate stays as it
// is. Pure and thread-safe.

#include <QString>

namespace tw {

QString UpperByCharacter(QStringView text);
QString LowerByCharacter(QStringView text);

} // namespace tw

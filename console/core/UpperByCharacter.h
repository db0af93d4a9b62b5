#pragma once
// Upper case one character at a time: each character becomes its
// one-character capital (Unicode's simple mapping), or stays as it is when
// it has none. QString::toUpper's full mapping grows some characters into
// several ("ß" into "SS", "ﬁ" into "FI"); this keeps the text's length in
// UTF-16 units and never makes two texts alike that only the full mapping
// would. Alike in every locale; a lone surrogate stays as it is. Pure and
// thread-safe.

#include <QString>

namespace tw {

QString UpperByCharacter(QStringView text);

} // namespace tw

#pragma once
// The title key: a 32-bit number, printed "%08X" in settings keys, that
// tells apart the uses of one dialog template.
//
// It is the CRC-32 of the title's UTF-16 code units, two bytes each, low
// byte first, no terminator: reflected polynomial 0xEDB88320, register
// starting at 0xFFFFFFFF, no final inversion. An empty title gives 0.
// Pure and thread-safe.

#include <QString>

namespace tw::ui {

quint32 TitleKey(QStringView title);

} // namespace tw::ui

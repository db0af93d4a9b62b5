#pragma once
// The title key: a 32-bit number, printed "%08X" in settings keys, that
// tells apart the uses of one dialog template; and the register arithmetic
// it shares with the alarm keys.
//
// Both are the CRC-32 of the text's UTF-16 code units, two bytes each, low
// byte first, no terminator: reflected polynomial 0xEDB88320, register
// starting at 0xFFFFFFFF, no final inversion. Pure and thread-safe.

#include <QString>

namespace tw::ui {

// The register after the text's bytes; the empty text leaves it at its
// start value, 0xFFFFFFFF.
quint32 Utf16RegisterCrc(QStringView text);

// Utf16RegisterCrc, except that an empty title gives 0.
quint32 TitleKey(QStringView title);

} // namespace tw::ui

#pragma once
// Writing the field lines of the account, profile and token files:
// "NNN : <value>", the code as three digits, a blank, a colon, a blank and
// the value (a text, or a number in decimal). AccessEntries reads them.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::access {

void WriteFieldLine(int code, const QString& value, QStringList& lines, qsizetype& index);
void WriteFieldLine(int code, std::uint32_t value, QStringList& lines, qsizetype& index);

} // namespace tw::access

#pragma once
// The field lines of the account, profile and token files:
// "NNN : <value>", the code as three digits, a blank, a colon, a blank and
// the value (a text, or a number in decimal).

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::access {

void WriteFieldLine(int code, const QString& value, QStringList& lines, qsizetype& index);
void WriteFieldLine(int code, std::uint32_t value, QStringList& lines, qsizetype& index);
// The code a line begins with and the value after its first " : "; -1 for
// a line without " : ".
int ReadFieldLine(const QString& line, QString& value);
// A number field's value; 0 when it is no number.
std::uint32_t FieldNumber(const QString& value);
// The Errors-tab line of an entry that a parse left out for a wrong
// checksum or an empty name: the stored files rely on the drop, the line
// keeps it from going unseen.
void LogDroppedEntry(const QString& listTitle, const QString& name, const QString& fileName);

} // namespace tw::access

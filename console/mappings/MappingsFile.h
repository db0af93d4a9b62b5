#pragma once
// The mappings file ("Mappings.txt", kind 27, in the user's own area): a
// plain list of lines without the definition-file header and checksum.
// Written, it is five comment lines, then one line per mapping, "> " and
// the kind bits as exactly ten decimal digits (zero-filled), a blank and the
// owner text, which so always starts at character 13.
//
// Reading takes only the lines that begin with "> ": the bits are the
// decimal number from character 2 on (leading blanks skipped, an optional
// sign, the digits up to the first other character, the value taken modulo
// 2^32), the owner text is everything from character 13 on (empty for a
// shorter line). Every other line is ignored.
//
// An owner text names a library when it begins with "{Library} ", else a
// user account. Owner names reach the server as parts of folder paths; one
// holding "/", "\" or ".." (or empty) is never used.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::definitions {

struct MappingLine {
    std::uint32_t kinds = 0;
    QString owner;

    bool operator==(const MappingLine&) const = default;
};

// The mapping lines of a file, in file order.
QList<MappingLine> ReadMappingLines(const QStringList& lines);
// The whole file: the five comment lines and one line per mapping.
QStringList WriteMappingLines(const QList<MappingLine>& mappings);
// "> %-10.10u %s".
QString FormatMappingLine(const MappingLine& mapping);

// "{Library} " and the library name.
QString LibraryOwnerText(const QString& library);
bool IsLibraryOwnerText(const QString& owner);
// The user name when it is not empty, else the library's owner text.
QString MappingOwnerText(const QString& user, const QString& library);
// Usable as (part of) a folder name on the server: not empty, without "/",
// "\" and "..".
bool IsSafeOwnerName(const QString& name);

} // namespace tw::definitions

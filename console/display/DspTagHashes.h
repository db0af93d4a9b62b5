#pragma once
// A display's input parameters and the two tag hashes its console-side
// scripts read: CodesByTag (column tag -> the column's field code) and
// StartupByTag (input-field tag -> the value of that field's $INPUT_
// variable). Pure.
//
// A hash block:
//   #
//   #   <comment>
//   #
//   my %<hash> = ();
//   $<hash>{"<key>"}<pad> = "<value>";     one per key, in order
//   #
// The key and a quoted value stand in their Perl-escaped form, and the
// blanks of <pad> align the "=" of every line (the longest key gets none).
// A value is written unquoted only when it is "$INPUT_" followed by a code
// of letters, digits and "_", so that no text can end the line's string.

#include <QString>
#include <QStringList>

namespace tw::customdisplay {
class CCusDspDef;
}

namespace tw::display {

// Appends one block; `keys` and `values` pair by index (the shorter list
// decides).
void WritePerlTagHash(QStringList& lines, const QString& comment, const QString& hashName, const QStringList& keys,
    const QStringList& values);
// "Column codes and tags": the definition's column tags and their codes.
void WriteCodesByTag(QStringList& lines, const customdisplay::CCusDspDef& definition);
// "Startup values and tags": the definition's field tags and "$INPUT_<code>".
void WriteStartupByTag(QStringList& lines, const customdisplay::CCusDspDef& definition);

// The value of the parameter of exactly that name is replaced; a new name is
// appended with its value. Other lists kept beside these (the labels) are
// the caller's.
void SetInputParam(QStringList& names, QStringList& values, const QString& name, const QString& value);

} // namespace tw::display

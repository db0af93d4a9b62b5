#pragma once
// The layout every definition file shares.
//
// A definition file is a list of text lines (UTF-16 in memory; the server
// stores UTF-8 with CR LF between lines and none after the last):
//
//   1. the header box of eleven lines, then one line "#":
//        #########...#        border: "#" only
//        #           #
//        #   <product line: "%s %s build %u">       #
//        #   <legal copyright>                      #
//        #           #
//        #   Contents   : <contents text>           #
//        #           #
//        #   Created by : <logged-on user>          #
//        #   Timestamp  : <local "%Y-%m-%d %H:%M:%S">#
//        #           #
//        #########...#
//        #
//      The box width W is the longest of the eleven texts plus 3; the
//      borders are filled with "#" and the others with blanks to W, and each
//      line then gets one closing "#" (W + 1 characters). A text is cut to
//      kMaxHeaderTextLength UTF-16 units first, keeping its characters whole,
//      so no box line passes 1023.
//   2. the kind's entries: field lines "%03d <value>" (code of at least three
//      digits, one value per line, a field of several values one line each),
//      closed by the kind's end-of-entry marker lines;
//   3. the kind's closing lines;
//   4. for kinds with a product header, "#{{PRODUCT:" + the product text;
//   5. for kinds with a checksum, the block "#", "#   Checksum.", "#" and
//      "#{{CHECKSUM:" + the digest text of every line before the checksum
//      line (DigestDefinitionLines), which is the file's last line.
//
// Only field lines begin with a digit; header, trailer and comment lines
// begin with "#". A stored checksum is valid when it equals the digest text
// exactly (case matters) or is kChecksumPlaceholder.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tw::definitions {

inline constexpr QStringView kProductPrefix = u"#{{PRODUCT:";
inline constexpr QStringView kChecksumPrefix = u"#{{CHECKSUM:";
inline constexpr QStringView kChecksumPlaceholder = u"XXXX-XXXX-XXXX-XXXX-XXXX-XXXX-XXXX-XXXX";
// The longest header text line: 1019 + 3 filler blanks + "#" = 1023.
inline constexpr qsizetype kMaxHeaderTextLength = 1019;

// The header box and the "#" line after it (12 lines).
QStringList FormatHeaderBox(const QString& productLine, const QString& copyright, const QString& contents,
    const QString& userName, const QDateTime& timestamp);

// The digest text of the first `count` lines (all of them when fewer): the
// system's salted MD5 over each line's UTF-16LE code units, as eight groups
// of four upper-case hexadecimal digits joined by "-".
QString DigestDefinitionLines(const QStringList& lines, qsizetype count);

// "%Y-%m-%d %H:%M:%S" of a local date and time.
QString FormatDefinitionTimestamp(const QDateTime& time);

// An OLE Automation date: days since 30 December 1899, the time of day as
// the fraction (before that day the fraction still counts forwards).
double ToOleDate(const QDateTime& time);

} // namespace tw::definitions

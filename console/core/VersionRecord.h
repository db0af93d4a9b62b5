#pragma once
// The version record of the project's programs.
//
// Every program that links tw_console_core carries one as an ELF note:
// section ".note.tarnwell.version", owner "Tarnwell", type 1. Its descriptor
// is a series of UTF-8 texts, each ended by NUL: key, value, key, value, ...,
// closed by an empty key. The keys are those of a version resource:
// "CompanyName", "FileDescription", "FileVersion", "InternalName",
// "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion" and,
// in special builds only, "SpecialBuild". The values come from the build.

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

namespace tw {

inline constexpr const char* kVersionNoteOwner = "Tarnwell";
inline constexpr std::uint32_t kVersionNoteType = 1;

using VersionValues = QHash<QString, QString>;

// The running program's record.
const VersionValues& OwnVersionRecord();
// The record of the program or library at `path`; nullopt when it has none.
std::optional<VersionValues> ReadVersionRecord(const QString& path);
// Reads a descriptor; stops at the empty key or where the bytes end.
VersionValues ParseVersionRecord(QByteArrayView descriptor);

// The compiler's texts of the build's date and time, such as "Feb  8 2013"
// and "14:17:38".
QString GetCompileDate();
QString GetCompileTime();
// Days from 1 January 1998 to a compile date in the compiler's form, plus 4;
// nullopt when the date cannot be read.
std::optional<unsigned> BuildNumberFromDate(const QString& compileDate);
// The build number of the running program. A compile date that cannot be
// read prints "*** Unknown date %d ***" and ends the program.
unsigned GetBuildNumber();

} // namespace tw

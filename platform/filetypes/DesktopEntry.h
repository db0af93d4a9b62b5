#pragma once
// Desktop entries (the ".desktop" files of the XDG applications folders):
// what an application is called and how it is started on a file.
//
// Only the "[Desktop Entry]" group is read, without its translations. The
// Exec key becomes an argument vector by the entry's own quoting rules
// (blanks separate arguments; double quotes group them, with a backslash
// before '"', '`', '$' and '\' inside), never through a shell. Pure
// functions over the file's text; thread-safe.

#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace tw::filetypes {

struct DesktopEntry {
    QString file; // the entry's own path (field code %k)
    QString name; // Name (field code %c)
    QString icon; // Icon (field code %i gives "--icon" and it)
    QString exec;
    QString tryExec;
    QString type;
    bool hidden = false;
};

// The entry's keys; fails when the file cannot be read or has no
// "[Desktop Entry]" group.
Result<DesktopEntry> ReadDesktopEntry(const QString& file);
Result<DesktopEntry> ParseDesktopEntry(const QString& file, const QString& text);

// An application that can be started: type "Application", an Exec key
// that gives arguments (ExecArguments), not hidden, and a TryExec (when given) that names an
// executable program (a path, or a name on PATH).
bool IsRunnableApplication(const DesktopEntry& entry);

// The Exec key split into its arguments, field codes still in place; fails
// on an unclosed double quote or an empty command.
Result<QStringList> SplitExec(const QString& exec);

// The argument vector that opens the file: the Exec arguments with the
// file's path for the file and address codes (%f %F %u %U), the whole path
// one argument whatever it holds; "%%" gives '%', %c the name, %k the
// entry's path, a lone %i "--icon" and the icon (nothing without one);
// other codes vanish, and an argument that was only such a code goes. An
// Exec without a file code gets the path as its last argument. Fails where
// SplitExec fails, and for a field code inside double quotes (such as
// sh -c "viewer %f"), which would hand the path on as words of a text.
Result<QStringList> ExecArguments(const DesktopEntry& entry, const QString& path);

} // namespace tw::filetypes

#pragma once
// Files handed to another program in folders of their own.

#include <QString>

namespace tw {

// The path of a new file named `baseName` (a plain file name) in a new
// folder of its own ("<prefix>-XXXXXX", mode 0700) in `parent`. A program
// that is handed the file may read it long after the hand-over, so no later
// file of the name, from this console or another of the user's, may write
// over it: the folder stays. Empty, with the reason in `error`, when the
// folder cannot be made.
QString NewFileInOwnFolder(const QString& parent, const QString& prefix, const QString& baseName, QString& error);

} // namespace tw

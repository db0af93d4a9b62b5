#pragma once
// The desktop's file types: from a file name extension to its MIME type
// (the shared MIME database through QMimeDatabase), the type's description
// (its comment) and its default application (the "[Default Applications]"
// of the mimeapps.list files, then the desktop entries of the XDG
// applications folders).
//
// Lists are read in the XDG order: the configuration folders
// ($XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS), then the applications folders
// of $XDG_DATA_HOME and $XDG_DATA_DIRS; in each folder a list named after a
// desktop of $XDG_CURRENT_DESKTOP ("gnome-mimeapps.list") comes before
// "mimeapps.list". The type itself is looked for first, then the types it
// is a kind of (text/html is a kind of text/plain). The first listed
// application that is installed and runnable wins. A desktop file id of
// the list names a file of an applications folder, its folders joined by
// '-'. The environment is read at every call. Thread-safe.

#include "platform/filetypes/DesktopEntry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tw::filetypes {

// The default application of the MIME type, or none.
std::optional<DesktopEntry> DefaultApplication(const QString& mimeType);

// Finds the open command of a file type (".txt"): `description` becomes the
// type's comment and `command` the argument vector of its default
// application that opens `filePath` (ExecArguments). Both are emptied
// first; false, both empty, when the extension has no known type or the
// type has no default application.
bool FindOpenCommand(const QString& fileType, const QString& filePath, QString& description, QStringList& command);

} // namespace tw::filetypes

#pragma once
// The start-up log: every entry written before the main window takes
// entries is appended to "StartupLogfile.txt" as UTF-8 lines ending in CR LF.
//
// The first entry of a run empties the file and writes the banner
//   ***
//   * 05-Mar-2024 14:03:09: Starting
//   ***
// Each entry then reads (time stamp, a colon and a blank before every line;
// four blanks per indent level before an entry line):
//   05-Mar-2024 14:03:09: <title>
//   05-Mar-2024 14:03:09: Entry code = 2, Status code = 1
//   05-Mar-2024 14:03:09:     <line with indent 1>
//   ---
// Titles and lines are written as ShownLogText gives them, one line each.
// The file is the user's alone: mode 0600 (an older file is narrowed to it),
// in a folder of mode 0700 (EnsurePrivateFolder; a wider one is narrowed, a
// folder of another user or a symbolic link refused), and never followed
// as a symbolic link; a file of another user, one with another name, or a
// FIFO or device at its name is left alone, without waiting. A file of a
// folder the user named (FolderUse::AsItIs) leaves that folder as it is: a
// missing one is made, private.
// Best effort: a file that cannot be created or written is skipped silently.
// Not thread-safe; the diagnostic log calls it under its lock.

#include "console/core/LogEntry.h"

#include <QDateTime>
#include <QString>

namespace tw {

// A text of an agent, a peer or a user as a log file line holds it: a line
// end or an escape sequence in it is shown (CPrintableText::ShowControlChars),
// never written as it is.
QString ShownLogText(const QString& text);

class CStartupLogFile {
public:
    static constexpr const char* kFileName = "StartupLogfile.txt";

    // Whether the folder is made the user's alone, or used as it is.
    enum class FolderUse { MadePrivate, AsItIs };

    // folder: where the file lives; empty means no start-up log. The file
    // is "StartupLogfile.txt" unless another name is given.
    explicit CStartupLogFile(
        QString folder, QString fileName = QLatin1String(kFileName), FolderUse folderUse = FolderUse::MadePrivate);

    void Append(const CLogEntry& entry, const QDateTime& now);
    QString GetPath() const;

private:
    QString m_folder;
    QString m_fileName;
    FolderUse m_folderUse;
    int m_count = 0; // entries written in this run
};

} // namespace tw

#pragma once
// The console's text files, read and written as arrays of lines.
//
// Written as UTF-8, lines separated by CR LF, no break after the last line
// (an empty array gives an empty file). Replacing a file goes through
// writeFileAtomically (platform/posix/AtomicFile.h): a failed write leaves
// the old content, and the new file keeps the old one's owner and group where
// the writer may give them and its mode, never more; a new file gets the
// rights the umask leaves of 0666. Appending appends. Read lines end at CR, LF or CR LF, and are never cut.
//
// Between the project's own processes a file being written is held with an
// exclusive advisory lock (flock); a reader or an appender that finds it
// locked tries 100 times, 100 ms apart (a reader logs "File locked for at
// least %u ms" when it had to wait 1.6 s or more), and then fails. A file that another process holds so is not
// replaced: the write fails as a file in use does. Files are never written
// through a symbolic link.
//
// Every failure is logged to the diagnostic log, its system message kept as
// the last error, and shown in a warning box titled "Error" (through the
// registered root's presenter, ServiceRoot.h) only when the caller asks. A CTextFile keeps no file open between calls;
// one object belongs to one thread.

#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace tw::desktop {
class DesktopOpener;
}

namespace tw {

enum TextEncoding : int {
    kUtf8 = 0, // UTF-8 without a byte-order mark
    kUtf8WithMark = 1, // EF BB BF before what the call writes (also when appending)
};

class CTextFile {
public:
    static constexpr const char* kTempFileName = "KOR Tmp.txt";
    static constexpr int kOpenAttempts = 100;
    static constexpr int kLockedRetryMs = 100;

    // An empty name means "KOR Tmp.txt" in the console's temporary folder
    // (the program folder when that cannot be had).
    explicit CTextFile(QString fileName = {});

    const QString& GetFileName() const { return m_fileName; }
    const QString& GetLastError() const { return m_lastError; }

    // WriteEx without a mark, replacing the file.
    bool Write(const QStringList& lines, bool showErrors);
    [[nodiscard]] bool WriteEx(const QStringList& lines, int encoding, bool showErrors, bool append);
    // Replaces `lines` with the file's lines. utf8: strict UTF-8, lines that
    // are not valid UTF-8 read as Windows-1252, a leading mark reaches the
    // first line as U+FEFF. Otherwise the bytes are Windows-1252 (the
    // console's ANSI code page) and a leading UTF-8 mark is skipped. On a read
    // failure the lines read so far stay.
    bool Read(QStringList& lines, bool showErrors, bool utf8);
    // Read in UTF-8 for a file the user wrote, chose or dropped, which an
    // editor on another system may have begun with a byte-order mark: the
    // mark is no part of the first line (a file of the mark alone has none).
    // A file saved as UTF-16 (it begins with FF FE or FE FF) is refused as
    // such: no lines, false, "The file is UTF-16 text; save it as UTF-8.".
    bool ReadWithoutMark(QStringList& lines, bool showErrors);
    // Deletes the file when it exists; nothing is reported.
    void Delete();
    // Whether `path` names something that is there but no plain file (a
    // folder, a device, a named pipe), which a file the user chose or dropped
    // must not be read from: a pipe waits for a writer, a device may never end.
    static bool IsOtherThanPlainFile(const QString& path);

    // Waits while the editor runs: the user interface shows its wait dialog
    // and returns once the process has ended or the user stopped waiting.
    using EditorWait = std::function<void(QProcess& editor)>;
    // Opens the file in the user's text editor: `editorPreference` (trimmed)
    // when it names an executable file, else the desktop's default
    // application ("xdg-open"), started by the opener. With `wait`, the call
    // hands the running editor to it. False, logged, when the editor cannot
    // be started.
    bool OpenInEditor(
        desktop::DesktopOpener& opener, const QString& editorPreference, const EditorWait& wait = {}) const;

    // Files written from now on are readable and writable by their owner
    // alone (0600), also when they replace or extend a file of wider mode.
    // A file to extend that belongs to another user or has another name as
    // well cannot be made so, and a FIFO or a device at the name is no file:
    // it is not written, and the write fails at once.
    void SetPrivate() { m_private = true; }

    // How to wait before the next open attempt after finding the file locked
    // (`attempt` counts from 0). Default: sleep kLockedRetryMs.
    using RetryPause = std::function<void(int attempt)>;
    void SetRetryPause(RetryPause pause) { m_retryPause = std::move(pause); }

private:
    // The lines as the file holds them: UTF-8, CR LF between them.
    static QByteArray encodeLines(const QStringList& lines, int encoding);
    bool replace(const QStringList& lines, int encoding, bool showErrors);
    bool append(const QStringList& lines, int encoding, bool showErrors);
    int openForReading(bool showErrors);
    bool readLines(int fd, QStringList& lines, bool utf8);
    void failed(const QString& logTitle, const QString& boxFormat, bool showErrors, int error);
    void failed(const QString& logTitle, const QString& boxFormat, bool showErrors, const QString& reason);
    void waitUntilClosed() const;

    QString m_fileName;
    QString m_lastError;
    RetryPause m_retryPause;
    bool m_private = false;
    bool m_utf16Mark = false; // the last read file began with a UTF-16 byte-order mark
};

} // namespace tw

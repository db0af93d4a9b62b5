#include "console/core/TextFile.h"

#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/SystemErrorText.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/FileLock.h"
#include "platform/posix/OwnFile.h"
#include "platform/posix/ProcessUmask.h"
#include "platform/posix/UniqueFd.h"

#include "platform/codec/TextCodec.h"
#include "platform/desktop/DesktopOpener.h"
#include "platform/posix/WriteAll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace tw {
namespace {

constexpr qsizetype kReadChunkBytes = 1048576;
constexpr int kCloseCheckMs = 10;
constexpr int kCloseWaitMs = 5000;
constexpr int kLockedLogFromAttempt = 16;

// Whether a name stands for bytes that were not UTF-8: a folder's listing
// gives the replacement character in their place, and that text names
// another file than the one listed.
bool holdsLostBytes(const QString& name)
{
    return name.contains(QChar::ReplacementCharacter);
}

// Line bytes as text: strict UTF-8 when asked (a leading mark kept as
// U+FEFF), else, or when the bytes are not valid UTF-8, Windows-1252.
QString decodeLine(QByteArrayView bytes, bool utf8)
{
    if (bytes.isEmpty())
        return QString();
    if (utf8) {
        QStringDecoder decoder(
            QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    return QString::fromStdString(codec::windows1252ToUtf8(std::string_view(bytes.data(), std::size_t(bytes.size()))));
}

} // namespace

namespace text_file {

// Opens the file at `path` through `open` (a descriptor, or -1 with errno
// set) and takes its flock in `lockMode`, trying again after `pause` while
// another process holds it, kOpenAttempts times in all; a failed open is
// tried again at once when `retryFailedOpen`, else it ends the tries.
// `attempt` is the index of the try that succeeded; on failure `error` is
// the last errno.
UniqueFd openWhenFree(const QByteArray& path, const std::function<int()>& open, int lockMode, bool retryFailedOpen,
    const CTextFile::RetryPause& pause, int& attempt, int& error)
{
    for (attempt = 0; attempt < CTextFile::kOpenAttempts; ++attempt) {
        UniqueFd fd(open());
        if (!fd.isValid()) {
            error = errno;
            if (retryFailedOpen)
                continue;
            break;
        }
        if (::flock(fd.get(), lockMode | LOCK_NB) == 0) {
            // A writer that replaced the file by rename between the open and
            // the lock left the lock on a file no name leads to any more:
            // what went into it would be lost. The new file is opened again.
            if (namesOpenFile(path.constData(), fd.get()))
                return fd;
            error = EAGAIN;
            continue;
        }
        error = errno;
        if (error == EWOULDBLOCK && attempt + 1 < CTextFile::kOpenAttempts) {
            if (pause)
                pause(attempt);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(CTextFile::kLockedRetryMs));
        }
    }
    return UniqueFd();
}

} // namespace text_file

CTextFile::CTextFile(QString fileName)
    : m_fileName(std::move(fileName))
{
    if (m_fileName.isEmpty()) {
        QString folder = GetProgramFolders().GetProgramTempFolder();
        if (folder.isEmpty())
            folder = GetProgramFolders().GetProgramFolder();
        m_fileName = QDir(folder).filePath(QLatin1StringView(kTempFileName));
    }
}

void CTextFile::failed(const QString& logTitle, const QString& boxHead, bool showErrors, int error)
{
    failed(logTitle, boxHead, showErrors, SystemErrorText(error));
}

void CTextFile::failed(const QString& logTitle, const QString& boxHead, bool showErrors, const QString& reason)
{
    m_lastError = reason;
    LogError(logTitle, m_lastError);
    MessageBoxPresenter* boxes = serviceRoot().messageBoxes;
    if (showErrors && boxes)
        boxes->showWarning(QStringLiteral("Error"), boxHead + QStringLiteral(" -\n \n") + m_lastError);
}

bool CTextFile::Write(const QStringList& lines, bool showErrors)
{
    return WriteEx(lines, kUtf8, showErrors, false);
}

QByteArray CTextFile::encodeLines(const QStringList& lines, int encoding)
{
    QByteArray bytes;
    if (encoding == kUtf8WithMark)
        bytes.append("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        bytes.append(lines[i].toUtf8());
        if (i + 1 < lines.size())
            bytes.append("\r\n");
    }
    return bytes;
}

bool CTextFile::WriteEx(const QStringList& lines, int encoding, bool showErrors, bool append)
{
    if (holdsLostBytes(m_fileName)) {
        const QString head = QStringLiteral("Error creating %1").arg(m_fileName);
        failed(head, head, showErrors, EILSEQ);
        return false;
    }
    const bool written = append ? this->append(lines, encoding, showErrors) : replace(lines, encoding, showErrors);
    if (written)
        waitUntilClosed();
    return written;
}

bool CTextFile::replace(const QStringList& lines, int encoding, bool showErrors)
{
    const QString head = QStringLiteral("Error creating %1").arg(m_fileName);
    const QByteArray target = QFile::encodeName(m_fileName);
    // The rename needs only the folder's write right: a file its user may not
    // write is refused as an open for writing would refuse it, and so is a
    // folder the new file cannot be made in.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_fileName).absolutePath());
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        failed(head, head, showErrors, errno);
        return false;
    }
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        failed(head, head, showErrors, errno);
        return false;
    }
    // A file another process holds exclusively is being written: replaced
    // under it, what that process writes would go to a file no name leads to.
    // The shared lock, held over the rename, also keeps a writer from
    // starting on the old file meanwhile; readers are not in the way.
    const UniqueFd previous(::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (previous.isValid() && ::flock(previous.get(), LOCK_SH | LOCK_NB) != 0) {
        failed(head, head, showErrors, errno);
        return false;
    }
    // A replacement keeps the old file's rights (writeFileAtomically gives
    // it no more); a new file, and one put where a link was, has those the
    // umask leaves.
    struct stat old;
    const bool replacing = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = m_private ? 0600 : replacing ? 0777 : (0666 & ~processUmask());
    const QByteArray bytes = encodeLines(lines, encoding);
    const Status status = writeFileAtomically(
        target.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())), mode);
    if (!status) {
        failed(QStringLiteral("Error writing %1 bytes to %2 -").arg(bytes.size()).arg(m_fileName),
            QStringLiteral("Error writing to %1").arg(m_fileName), showErrors, status.code());
        return false;
    }
    return true;
}

bool CTextFile::append(const QStringList& lines, int encoding, bool showErrors)
{
    const QByteArray target = QFile::encodeName(m_fileName);
    const mode_t mode = m_private ? 0600 : 0666;
    // The lock makes readers of the project's own processes wait until the
    // block is complete. An appender waits, as a reader does, for another
    // process to finish its block: refused at once, its own block would be
    // lost. A private file is extended only when its mode is the only way to
    // its content, and a FIFO planted at its name does not hold the open.
    int error = 0;
    int attempt = 0;
    const int flags = O_WRONLY | O_CREAT | O_APPEND;
    UniqueFd fd = text_file::openWhenFree(
        target,
        [&] {
            return m_private ? openOwnFile(target.constData(), flags, mode)
                             : ::open(target.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        },
        LOCK_EX, false, m_retryPause, attempt, error);
    if (!fd.isValid()) {
        const QString head = QStringLiteral("Error creating %1").arg(m_fileName);
        failed(head, head, showErrors, error);
        return false;
    }
    if (m_private)
        ::fchmod(fd.get(), 0600);
    const QByteArray bytes = encodeLines(lines, encoding);
    if (!writeAll(fd.get(), bytes.constData(), std::size_t(bytes.size()))) {
        failed(QStringLiteral("Error writing %1 bytes to %2 -").arg(bytes.size()).arg(m_fileName),
            QStringLiteral("Error writing to %1").arg(m_fileName), showErrors, errno);
        return false;
    }
    return true;
}

void CTextFile::waitUntilClosed() const
{
    // Only another holder of an exclusive lock can keep the file from us now.
    const QByteArray path = QFile::encodeName(m_fileName);
    int waitedMs = 0;
    for (;;) {
        UniqueFd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
        if (!fd.isValid() || ::flock(fd.get(), LOCK_SH | LOCK_NB) == 0 || waitedMs >= kCloseWaitMs)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kCloseCheckMs));
        waitedMs += kCloseCheckMs;
    }
    if (waitedMs > 0)
        LogError(QStringLiteral("Close File Error"),
            QStringLiteral("%1 took %2 milliseconds to close").arg(m_fileName, QString::number(waitedMs)));
}

int CTextFile::openForReading(bool showErrors)
{
    const QByteArray path = QFile::encodeName(m_fileName);
    int error = EILSEQ;
    if (!holdsLostBytes(m_fileName)) {
        int attempt = 0;
        UniqueFd fd = text_file::openWhenFree(
            path, [&] { return ::open(path.constData(), O_RDONLY | O_CLOEXEC); }, LOCK_SH, true, m_retryPause, attempt,
            error);
        if (fd.isValid()) {
            if (attempt >= kLockedLogFromAttempt) {
                LogLine(QStringLiteral("Opened %1 -").arg(m_fileName),
                    QStringLiteral("File locked for at least %1 ms").arg(attempt * kLockedRetryMs), kLogGeneral,
                    kStatusWarning);
            }
            return fd.release();
        }
    }
    const QString head = QStringLiteral("Error opening %1").arg(m_fileName);
    failed(head + QStringLiteral(" -"), head, showErrors, error);
    return -1;
}

bool CTextFile::Read(QStringList& lines, bool showErrors, bool utf8)
{
    lines.clear();
    UniqueFd fd(openForReading(showErrors));
    if (!fd.isValid())
        return false;

    QByteArray chunk(kReadChunkBytes, Qt::Uninitialized);
    QByteArray carried; // the unfinished line of earlier chunks
    bool lastWasCr = false;
    bool firstChunk = true;
    for (;;) {
        const ssize_t count = ::read(fd.get(), chunk.data(), std::size_t(chunk.size()));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const QString head = QStringLiteral("Error reading from %1").arg(m_fileName);
            failed(head + QStringLiteral(" -"), head, showErrors, errno);
            return false;
        }
        if (count == 0)
            break;
        const char* const begin = chunk.constData();
        const char* const end = begin + count;
        const char* start = begin;
        if (firstChunk && !utf8 && count >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
            start += 3;
        if (firstChunk)
            m_utf16Mark = codec::startsWithUtf16Mark(std::string_view(begin, std::size_t(count)));
        firstChunk = false;
        for (const char* at = start; at < end; ++at) {
            if (*at != '\r' && *at != '\n')
                continue;
            const bool secondHalfOfCrLf = *at == '\n' && (at > begin ? at[-1] == '\r' : lastWasCr);
            if (!secondHalfOfCrLf) {
                if (carried.isEmpty()) {
                    lines.append(decodeLine(QByteArrayView(start, at - start), utf8));
                } else {
                    carried.append(start, at - start);
                    lines.append(decodeLine(carried, utf8));
                    carried.clear();
                }
            }
            start = at + 1;
        }
        carried.append(start, end - start);
        lastWasCr = end[-1] == '\r';
    }
    if (!carried.isEmpty())
        lines.append(decodeLine(carried, utf8));
    return true;
}

bool CTextFile::ReadWithoutMark(QStringList& lines, bool showErrors)
{
    m_utf16Mark = false;
    const bool read = Read(lines, showErrors, true);
    // Read as UTF-8, a UTF-16 file's lines hold its mark and a NUL in every
    // other character.
    if (read && m_utf16Mark) {
        lines.clear();
        const QString head = QStringLiteral("Error reading from %1").arg(m_fileName);
        failed(head + QStringLiteral(" -"), head, showErrors,
            QStringLiteral("The file is UTF-16 text; save it as UTF-8."));
        return false;
    }
    constexpr QChar kMark(0xFEFF);
    if (!lines.isEmpty() && lines.front().startsWith(kMark)) {
        lines.front().remove(0, 1);
        if (lines.size() == 1 && lines.front().isEmpty())
            lines.clear();
    }
    return read;
}

bool CTextFile::IsOtherThanPlainFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

void CTextFile::Delete()
{
    if (!holdsLostBytes(m_fileName))
        QFile::remove(m_fileName);
}

bool CTextFile::OpenInEditor(
    desktop::DesktopOpener& opener, const QString& editorPreference, const EditorWait& wait) const
{
    const QFileInfo preferred(editorPreference.trimmed());
    const bool usePreferred = !editorPreference.trimmed().isEmpty() && preferred.isFile() && preferred.isExecutable();
    const QString program = usePreferred ? preferred.absoluteFilePath() : QStringLiteral("xdg-open");
    const QStringList command { program, m_fileName };
    const QString head = QStringLiteral("Error starting %1 -").arg(program);

    if (!wait) {
        if (opener.Start(command, {}))
            return true;
        LogError(head, QStringLiteral("The editor could not be started."));
        return false;
    }
    Result<std::unique_ptr<QProcess>> launched = opener.Launch(command);
    if (!launched) {
        LogError(head, QString::fromStdString(launched.status().message()));
        return false;
    }
    std::unique_ptr<QProcess> editor = std::move(*launched);
    wait(*editor);
    // An editor the user stopped waiting for goes on, kept by the opener.
    opener.Keep(std::move(editor));
    return true;
}

} // namespace tw

/*
 * Hands a user's name from one console process to the next through two halves that must agree: an
 * environment entry carrying id and secret, and a file carrying the secret and the name. Issue
 * writes the file and returns the entry, Take consumes both, and Withdraw deletes the file when
 * nobody will take it. Each derives the file's path from the runtime folder and the id, so all
 * must work on the same folder.
 */
#include "console/shell/RestartTicket.h"

#include "console/shell/SingleInstance.h"
#include "console/shell/SingleInstanceApp.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tw {
namespace {

// Counts of random bytes before hex encoding: 8 become 16 digits and 32 become 64, hence the
// doubled lengths passed to isHex.
constexpr int kIdBytes = 8;
constexpr int kSecretBytes = 32;
constexpr qsizetype kMaxTicketFile = 4096;

QByteArray randomHex(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(data.begin(), data.end());
    return data.toHex();
}

// Accepts just the lower-case digits toHex writes, so a checked id holds no '/' or '.' and stays a
// plain part of the file name.
bool isHex(const QByteArray& text, int length)
{
    if (text.size() != length)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

QString ticketPath(const QString& runtimeFolder, const QByteArray& id)
{
    const QString folder = runtimeFolder.isEmpty() ? SessionRuntimeFolder() : runtimeFolder;
    // No runtime folder: no path, where one on the empty folder would name a file in "/".
    if (folder.isEmpty())
        return {};
    return folder + u'/' + QLatin1String(CSingleInstanceApp::kInstanceName) + QStringLiteral(".ticket-")
        + QString::fromLatin1(id);
}

// Compares without stopping at the first difference.
bool sameSecret(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

std::optional<QString> RestartTicket::Issue(const QString& launcher, const QString& runtimeFolder)
{
    const QByteArray id = randomHex(kIdBytes);
    const QByteArray secret = randomHex(kSecretBytes);
    const QByteArray path = QFile::encodeName(ticketPath(runtimeFolder, id));
    const UniqueFd file(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.isValid())
        return std::nullopt;
    const QByteArray content = secret + '\n' + launcher.toUtf8() + '\n';
    if (!writeAll(file.get(), content.constData(), static_cast<std::size_t>(content.size()))) {
        ::unlink(path.constData());
        return std::nullopt;
    }
    return QLatin1String(kVariable) + u'=' + QString::fromLatin1(id + '.' + secret);
}

void RestartTicket::Withdraw(const QString& entry, const QString& runtimeFolder)
{
    // "NAME=id.secret" is cut at '=' to "id.secret", then at '.' to "id".
    const QByteArray id = entry.section(u'=', 1).section(u'.', 0, 0).toLatin1();
    if (isHex(id, 2 * kIdBytes))
        ::unlink(QFile::encodeName(ticketPath(runtimeFolder, id)).constData());
}

std::optional<QString> RestartTicket::Take(const QString& runtimeFolder)
{
    const QByteArray named = qgetenv(kVariable);
    if (named.isEmpty())
        return std::nullopt;
    // Removed before the value is judged, so later child processes do not inherit it even when it
    // is malformed.
    qunsetenv(kVariable);
    const qsizetype dot = named.indexOf('.');
    const QByteArray id = named.left(dot);
    const QByteArray secret = named.mid(dot + 1);
    if (dot < 0 || !isHex(id, 2 * kIdBytes) || !isHex(secret, 2 * kSecretBytes))
        return std::nullopt;
    const QByteArray path = QFile::encodeName(ticketPath(runtimeFolder, id));
    // Neither a FIFO (which would wait for a writer) nor a symbolic link is
    // followed: both are refused below, or here by open.
    const UniqueFd file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    // One use only: whatever is there goes before it is judged, also what
    // could not be opened.
    ::unlink(path.constData());
    if (!file.isValid())
        return std::nullopt;
    struct stat status { };
    // Checked on the open descriptor, so the answers belong to the very file that is read,
    // whatever happens to its name.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 077) != 0 || status.st_size > kMaxTicketFile)
        return std::nullopt;
    QByteArray content;
    char buffer[kMaxTicketFile];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer, got);
        // The file may have grown since fstat, so the limit is applied again to what was really
        // read.
        if (content.size() > kMaxTicketFile)
            return std::nullopt;
    }
    const QList<QByteArray> lines = content.split('\n');
    // Issue's two lines each end in a break, so split gives secret, name and an empty third part;
    // a name with a break of its own makes four and is refused.
    if (lines.size() != 3 || !lines[2].isEmpty() || !sameSecret(lines[0], secret) || lines[1].isEmpty())
        return std::nullopt;
    return QString::fromUtf8(lines[1]);
}

} // namespace tw

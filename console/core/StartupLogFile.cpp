#include "console/core/StartupLogFile.h"

#include "common/text/PrintableText.h"
#include "console/core/EnglishDates.h"
#include "console/core/PrivateFolder.h"
#include "platform/posix/OwnFile.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

QString ShownLogText(const QString& text)
{
    return QString::fromStdString(text::CPrintableText(text.toStdString()).ShowControlChars());
}

CStartupLogFile::CStartupLogFile(QString folder, QString fileName, FolderUse folderUse)
    : m_folder(std::move(folder))
    , m_fileName(std::move(fileName))
    , m_folderUse(folderUse)
{
}

QString CStartupLogFile::GetPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(m_fileName);
}

void CStartupLogFile::Append(const CLogEntry& entry, const QDateTime& now)
{
    if (m_folder.isEmpty())
        return;
    if (m_count == 0) {
        const QString folder = QDir::cleanPath(m_folder);
        if (m_folderUse == FolderUse::AsItIs)
            ::mkdir(QFile::encodeName(folder).constData(), 0700); // an existing folder fails and stays as it is
        else if (!EnsurePrivateFolder(folder))
            return;
    }
    // A file of another user is left alone, and so is one with another name
    // (a hard link another user made in a shared folder to a file of this
    // user's) or a FIFO, whose open would wait for a reader; one left from
    // before is narrowed to the user, and the run's first entry empties it.
    const UniqueFd file(openOwnFile(QFile::encodeName(GetPath()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600));
    if (!file.isValid() || ::fchmod(file.get(), 0600) != 0 || (m_count == 0 && ::ftruncate(file.get(), 0) != 0))
        return;

    const QString stamp = FormatLogTimestamp(now);
    QStringList lines;
    if (m_count == 0) {
        lines << QStringLiteral("***") << QStringLiteral("* %1: Starting").arg(stamp) << QStringLiteral("***");
        ++m_count;
    }
    lines << stamp + QStringLiteral(": ") + ShownLogText(entry.GetTitle());
    lines << stamp
            + QStringLiteral(": Entry code = %1, Status code = %2")
                  .arg(entry.GetEntryCode())
                  .arg(entry.GetStatusCode());
    for (qsizetype i = 0; i < entry.GetLines().size(); ++i) {
        const QString indent(qsizetype(4) * entry.GetIndents()[i], QLatin1Char(' '));
        lines << stamp + QStringLiteral(": ") + indent + ShownLogText(entry.GetLines()[i]);
    }
    lines << QStringLiteral("---");
    ++m_count;

    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    static_cast<void>(writeAll(file.get(), bytes.constData(), std::size_t(bytes.size())));
}

} // namespace tw

#include "console/core/StartupLogFile.h"

#include "console/core/EnglishDates.h"
#include "console/core/PrivateFolder.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace tw {

CStartupLogFile::CStartupLogFile(QString folder, QString fileName)
    : m_folder(std::move(folder))
    , m_fileName(std::move(fileName))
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
    if (m_count == 0 && !EnsurePrivateFolder(QDir::cleanPath(m_folder)))
        return;
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (m_count == 0 ? O_TRUNC : O_APPEND);
    const UniqueFd file(::open(QFile::encodeName(GetPath()).constData(), flags, 0600));
    // A file left from before keeps its mode unless it is narrowed.
    if (!file.isValid() || ::fchmod(file.get(), 0600) != 0)
        return;

    const QString stamp = FormatLogTimestamp(now);
    QStringList lines;
    if (m_count == 0) {
        lines << QStringLiteral("***") << QStringLiteral("* %1: Starting").arg(stamp) << QStringLiteral("***");
        ++m_count;
    }
    lines << stamp + QStringLiteral(": ") + entry.GetTitle();
    lines << stamp
            + QStringLiteral(": Entry code = %1, Status code = %2")
                  .arg(entry.GetEntryCode())
                  .arg(entry.GetStatusCode());
    for (qsizetype i = 0; i < entry.GetLines().size(); ++i) {
        const QString indent(qsizetype(4) * entry.GetIndents()[i], QLatin1Char(' '));
        lines << stamp + QStringLiteral(": ") + indent + entry.GetLines()[i];
    }
    lines << QStringLiteral("---");
    ++m_count;

    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    static_cast<void>(writeAll(file.get(), bytes.constData(), std::size_t(bytes.size())));
}

} // namespace tw

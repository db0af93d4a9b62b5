#include "console/core/StartupLogFile.h"

#include "console/core/EnglishDates.h"

#include <QDir>
#include <QFile>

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
    QFile file(GetPath());
    const QIODevice::OpenMode mode = m_count == 0 ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append;
    if (!file.open(mode))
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
    file.write(bytes);
}

} // namespace tw

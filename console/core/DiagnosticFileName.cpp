#include "console/core/DiagnosticFileName.h"

#include "console/core/EnglishDates.h"

#include <QDir>
#include <QFile>

namespace tw {
namespace {

const QString kPrefix = QStringLiteral("Diagnostic Logfile ");

} // namespace

void CDiagnosticFileName::SetFolder(QString folder)
{
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_folder = std::move(folder);
}

QString CDiagnosticFileName::GetFileName(const QDate& today)
{
    const QString dateText = FormatDiagnosticDate(today);
    if (dateText != m_dateText) {
        m_dateText = dateText;
        removeOldFiles(today);
    }
    return m_folder + QLatin1Char('/') + kPrefix + dateText + QStringLiteral(".txt");
}

void CDiagnosticFileName::removeOldFiles(const QDate& today) const
{
    // The folder the names lie in: "" is the root, as in GetFileName, never
    // the working folder that QDir would take it for.
    const QDir folder(m_folder + QLatin1Char('/'));
    // Only the names this class writes: QDir would match the pattern
    // without regard to case, and take other files for old logs.
    const QStringList names
        = folder.entryList({ kPrefix + QStringLiteral("*.txt") }, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    for (const QString& name : names) {
        // The date is the part after the last blank, up to the first full stop.
        const QString tail = name.mid(name.lastIndexOf(QLatin1Char(' ')) + 1);
        const QDate date = ParseDiagnosticDate(tail.left(tail.indexOf(QLatin1Char('.'))));
        if (date.isValid() && date.daysTo(today) > 7)
            QFile::remove(folder.filePath(name));
    }
}

} // namespace tw

/*
 * Builds file dialog filters from a fixed type table and converts them to Qt's form.
 * BuildFileTypeFilter goes through the table and tests each extension against the caller's text,
 * so the order of the text has no effect. QtNameFilters splits such a bar-separated string back
 * into pairs.
 */
#include "console/core/FileTypeFilter.h"

#include <array>

namespace tw {
namespace {

struct FileType {
    const char* extension;
    // Only widens the pattern; the search in the text uses the first extension alone.
    const char* secondExtension;
    const char* description;
};

constexpr std::array<FileType, 15> kFileTypes = { {
    { "*", nullptr, "All" },
    { "BMP", nullptr, "Bitmap" },
    { "CSS", nullptr, "CSS Stylesheets" },
    { "CUC", nullptr, "Template Files" },
    { "DEF", nullptr, "Definition Files" },
    { "EXE", nullptr, "Executable Files" },
    { "GIF", nullptr, "GIF Image" },
    { "HTM", "HTML", "Web (HTML) Files" },
    { "JPG", nullptr, "JPEG Image" },
    { "LOG", nullptr, "Log Files" },
    { "PDF", nullptr, "Acrobat" },
    { "PNG", nullptr, "PNG Image" },
    { "TXT", nullptr, "Text Files" },
    { "WAV", nullptr, "Wave Files" },
    { "ZIP", nullptr, "Zip Files" },
} };

} // namespace

FileTypeFilter BuildFileTypeFilter(const QString& typeText)
{
    FileTypeFilter result;
    for (const FileType& type : kFileTypes) {
        const QString extension = QLatin1String(type.extension);
        // A substring test: "HTML" selects the HTM row too, while "bmp" selects nothing.
        if (!typeText.contains(extension, Qt::CaseSensitive))
            continue;
        // The first match in table order wins: "JPG BMP" gives "*.BMP".
        if (result.defaultExtension.isEmpty())
            result.defaultExtension = QStringLiteral("*.") + extension;
        QString pattern = QStringLiteral("*.") + extension;
        if (type.secondExtension != nullptr)
            pattern += QStringLiteral(";*.") + QLatin1String(type.secondExtension);
        result.filter += QStringLiteral("%1 (%2)|%2|").arg(QLatin1String(type.description), pattern);
    }
    if (!result.filter.isEmpty())
        result.filter += QLatin1Char('|');
    // Still empty only when no row matched, so this replaces no chosen filter.
    if (result.defaultExtension.isEmpty()) {
        result.defaultExtension = QStringLiteral("*.*");
        result.filter = QStringLiteral("All Files (*.*)|*.*||");
    }
    return result;
}

QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // The closing "||" splits into empty parts, and the empty description ends the loop. The bound
    // on i + 1 leaves out a last description that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        QString description = parts[i];
        const QString& pattern = parts[i + 1];
        // Qt reads the patterns from the last parentheses, separated by blanks.
        const QString shown = QStringLiteral(" (%1)").arg(pattern);
        // Removes a pattern already shown in the description, which would otherwise appear twice
        // once it is added again below.
        if (description.endsWith(shown))
            description.chop(shown.size());
        filters << QStringLiteral("%1 (%2)").arg(
            description, QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return filters;
}

} // namespace tw

/*
 * Joins, stamps and wraps the lines of definition texts; the functions share no state and return
 * new values.
 */
#include "console/definitions/DefinitionText.h"

#include "console/definitions/DefinitionFileFormat.h"

namespace tw::definitions {
namespace {

QString formatStamp(const char* verb, const QDateTime& when, const QString& userName)
{
    // One arg call fills all three places in a single pass, so a "%1" inside the user name stays
    // as typed.
    return QStringLiteral("%1 %2 by %3").arg(QLatin1String(verb), FormatDefinitionTimestamp(when), userName);
}

} // namespace

QString JoinLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

QString FormatCreatedStamp(const QDateTime& when, const QString& userName)
{
    return formatStamp("Created", when, userName);
}

QString FormatModifiedStamp(const QDateTime& when, const QString& userName)
{
    return formatStamp("Modified", when, userName);
}

QStringList AppendStamp(const QStringList& lines, const QString& stamp)
{
    // The joined text is tested, so no lines and one empty line count alike; two empty lines join
    // to CR LF and are kept.
    if (JoinLines(lines).isEmpty())
        return { stamp };
    return lines + QStringList { QString(), stamp };
}

bool CountsAsHtml(const QString& text)
{
    // Blanks alone shrink to an empty text and count as HTML; a tag with attributes, such as
    // "<body bgcolor=red>", does not match.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    const QString lower = text.left(end).toLower();
    return lower.isEmpty() || lower.contains(QLatin1String("<html>")) || lower.contains(QLatin1String("<body>"));
}

QStringList HtmlSkeleton()
{
    return { QStringLiteral("<body>"), QStringLiteral("<p>Help text goes here...</p>"), QStringLiteral("</body>") };
}

QStringList WrapInHtml(const QStringList& lines)
{
    return QStringList { QStringLiteral("<body>"), QStringLiteral("<p>") } + lines
        + QStringList { QStringLiteral("</p>"), QStringLiteral("</body>") };
}

} // namespace tw::definitions

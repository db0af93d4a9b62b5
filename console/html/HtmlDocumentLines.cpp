/*
 * Picks body lines and headings out of HTML by plain text searches, not by parsing, so a marker
 * counts only when it stands whole within one line. BodyLines uses the two body tests to switch
 * copying on and off; FindImportedHeading judges each line by itself.
 */
#include "console/html/HtmlDocumentLines.h"

namespace tw::html {

using namespace Qt::StringLiterals;

bool OpensBody(const QString& line)
{
    return line.contains(u"<body"_s) || line.contains(u"<BODY"_s);
}

bool ClosesBody(const QString& line)
{
    return line.contains(u"</body"_s) || line.contains(u"</BODY"_s);
}

std::optional<QStringList> BodyLines(const QStringList& lines, bool firstOnly)
{
    std::optional<QStringList> body;
    bool inBody = false;
    for (const QString& line : lines) {
        if (!inBody && OpensBody(line)) {
            inBody = true;
            // Created at the first opening line, so an empty body gives an empty list, not
            // nothing. Later stretches append to the same list.
            if (!body)
                body.emplace();
        } else if (inBody && ClosesBody(line)) {
            inBody = false;
            if (firstOnly)
                break;
        } else if (inBody) {
            body->append(line);
        }
    }
    return body;
}

std::optional<ImportedHeading> FindImportedHeading(const QString& line)
{
    if (!line.contains(u"<h"_s, Qt::CaseInsensitive))
        return std::nullopt;
    for (int level = 1; level <= 6; ++level) {
        const QString open = u"<h"_s + QString::number(level);
        const QString close = u"</h"_s + QString::number(level);
        const qsizetype openAt = line.indexOf(open, 0, Qt::CaseInsensitive);
        const qsizetype closeAt = line.indexOf(close, 0, Qt::CaseInsensitive);
        if (openAt < 0 || closeAt < 0)
            continue;
        const qsizetype textAt = line.indexOf(QLatin1Char('>'), openAt);
        const qsizetype suffixAt = line.indexOf(QLatin1Char('>'), closeAt);
        // An opening tag that ends only after the closing one has no text between them. Refusing
        // it keeps the length passed to mid below from going negative.
        if (textAt < 0 || suffixAt < 0 || textAt > closeAt)
            return std::nullopt;
        // "Intro <h2>Scope</h2> end" gives level 2, prefix "Intro" once trimmed, text "Scope" and
        // suffix " end", whose leading blank stays.
        ImportedHeading heading { level, line.left(openAt), line.mid(textAt + 1, closeAt - textAt - 1),
            line.mid(suffixAt + 1) };
        while (!heading.prefix.isEmpty() && heading.prefix.back().isSpace())
            heading.prefix.chop(1);
        return heading;
    }
    return std::nullopt;
}

} // namespace tw::html

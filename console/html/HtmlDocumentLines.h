#pragma once
// Reading the lines of another HTML document: the stretches between a line
// that opens its body ("<body" or "<BODY") and the next that closes it, and
// its heading lines. Pure.

#include <QString>
#include <QStringList>

#include <optional>

namespace tw::html {

bool OpensBody(const QString& line);
bool ClosesBody(const QString& line);
// The lines of every body stretch (of the first only with `firstOnly`),
// marker lines left out; nothing when no line opens a body.
std::optional<QStringList> BodyLines(const QStringList& lines, bool firstOnly);

// A heading line: the text before the opening tag (trailing white space
// removed), the heading's text and what follows the closing tag.
struct ImportedHeading {
    int level;
    QString prefix;
    QString text;
    QString suffix;
};

// The first level K (1-6) whose "<hK" and "</hK" both occur in the line, in
// any case, each followed by a ">"; nothing for any other line.
std::optional<ImportedHeading> FindImportedHeading(const QString& line);

} // namespace tw::html

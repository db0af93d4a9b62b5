#pragma once
// The text side of editing definition scripts and comments: joining lines,
// the "Created" and "Modified" stamps, and the HTML forms used when a text
// goes to an HTML editor. Pure functions; any thread.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tw::definitions {

// The lines with CR LF between them; no lines give an empty text.
QString JoinLines(const QStringList& lines);

// "Created <%Y-%m-%d %H:%M:%S> by <user>" and "Modified ... by <user>".
QString FormatCreatedStamp(const QDateTime& when, const QString& userName);
QString FormatModifiedStamp(const QDateTime& when, const QString& userName);
// The lines with the stamp after them: the stamp alone for no lines (or one
// empty line), else after an empty line.
QStringList AppendStamp(const QStringList& lines, const QString& stamp);

// Whether a text counts as HTML: without trailing blanks and in lower case
// it is empty or contains "<html>" or "<body>".
bool CountsAsHtml(const QString& text);
// The lines an empty text starts with in the HTML editor.
QStringList HtmlSkeleton();
// The lines between "<body>", "<p>" and "</p>", "</body>".
QStringList WrapInHtml(const QStringList& lines);

} // namespace tw::definitions

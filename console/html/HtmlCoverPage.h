#pragma once
// The built-in cover page: a borderless white table filling the page, with
// the placeholders "{{REPORT_TITLE}}" and "{{REPORT_DATE}}", the logo and
// the product owner's postal address; and a library's own cover page with
// its logo placeholder filled in. Pure.

#include <QString>
#include <QStringList>

namespace tw::html {

// The cover's lines, the logo shown from `logoAddress` (a file URL).
QStringList BuiltInCoverLines(const QString& logoAddress);

// A library's cover page with its logo placeholder ("quenralogo.gif" in
// quotes) pointing at "Logo.gif" in `variousFolder` (the program's "Various"
// folder, ending with a separator), given as a file URL.
QStringList LibraryCoverLines(const QStringList& lines, const QString& variousFolder);

} // namespace tw::html

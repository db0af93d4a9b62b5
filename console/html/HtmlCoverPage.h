#pragma once
// The built-in cover page: a borderless white table filling the page, with
// the placeholders "{{REPORT_TITLE}}" and "{{REPORT_DATE}}", the logo and
// the product owner's postal address. Pure.

#include <QString>
#include <QStringList>

namespace tw::html {

// The cover's lines, the logo shown from `logoAddress` (a file URL).
QStringList BuiltInCoverLines(const QString& logoAddress);

} // namespace tw::html

#pragma once
// Markers of a template line ("{{PRODUCT}}", "{{REPORT_TITLE}}") filled with
// their values in one pass. Pure.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <initializer_list>

namespace tw::html {

struct TemplateMarker {
    QLatin1StringView marker;
    QString value;
};

// `line` with every occurrence of each marker replaced by its value, read
// left to right: a value goes in as it stands, so a marker inside a value
// (a title that holds "{{REPORT_DATE}}") is not filled in its turn. Where
// two markers start at one place, the first of `markers` is taken.
QString FillMarkers(QStringView line, std::initializer_list<TemplateMarker> markers);

} // namespace tw::html

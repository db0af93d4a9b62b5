#pragma once
// The column layout string a report list control keeps in the settings:
// "(columns,shown)", then " width" for every column in column order, then
// " column" for every header position: "(3,2) 100 80 250 2 0". Pure.

#include <QList>
#include <QString>

#include <optional>

namespace tw::reports {

struct ReportLayout {
    QList<int> widths; // one per column
    QList<int> shown; // the column at each header position
};

QString FormatReportLayout(const ReportLayout& layout);

// Nothing for an empty string, a column count other than columnCount, no
// shown column, or a string that ends before its last number. Shown
// column numbers outside 0 .. columnCount - 1 are left out.
std::optional<ReportLayout> ParseReportLayout(const QString& text, int columnCount);

} // namespace tw::reports

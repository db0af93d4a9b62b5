#pragma once
// How a spreadsheet reads tab-separated text, for the export tests.

#include <QString>
#include <QStringList>

#include <vector>

namespace spreadsheet_rows {

// The rows a spreadsheet reads from tab-separated text: a field that begins
// with a double quote runs to the next lone double quote, "" inside it is one
// double quote, and tabs and line ends inside it are text.
inline std::vector<QStringList> SpreadsheetRows(const QString& text)
{
    std::vector<QStringList> rows(1, QStringList { QString() });
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        QString& field = rows.back().back();
        if (quoted && c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
            field += c;
            ++i;
        } else if (c == u'"' && (quoted || field.isEmpty())) {
            quoted = !quoted;
        } else if (!quoted && c == u'\t') {
            rows.back() << QString();
        } else if (!quoted && c == u'\n') {
            rows.push_back(QStringList { QString() });
        } else {
            field += c;
        }
    }
    return rows;
}

} // namespace spreadsheet_rows

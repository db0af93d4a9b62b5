#pragma once
// The filters of the console's file dialogs, chosen by a short text of file
// types ("BMP GIF JPG"). Each row of the fixed type table whose extension
// occurs in the text (case-sensitive, anywhere) adds its pair "<description>
// (<pattern>)|<pattern>|", in table order; "*" is the row "All". The first
// match gives the default extension "*.<extension>". Without a match the
// filter is "All Files (*.*)|*.*||" and the default extension "*.*".
// Pure functions; any thread.

#include <QString>
#include <QStringList>

namespace tw {

struct FileTypeFilter {
    // Pairs of description and pattern, each followed by "|", and one more "|".
    QString filter;
    // "*.BMP", or "*.*".
    QString defaultExtension;
};

FileTypeFilter BuildFileTypeFilter(const QString& typeText);

// The pairs of a filter in the form of Qt's file dialog: "Web (HTML) Files
// (*.HTM *.HTML)" for "Web (HTML) Files (*.HTM;*.HTML)|*.HTM;*.HTML|".
QStringList QtNameFilters(const QString& filter);

} // namespace tw

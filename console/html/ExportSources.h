#pragma once
// Rows to export, read from their sources into an ExportTable: a grid or a
// report list (an item model with its selection), or column arrays.
//
// A cell that begins with "#BMP(" becomes the name of the display icon
// whose bitmap number is the decimal number after the parenthesis, when
// the lookup knows one; otherwise, and for headers, texts stay as they are.
// A model row is selected when the whole row is (the current cell does not
// count). Only the model's top-level rows are read. UI thread when the
// model is a widget's.

#include "console/html/ExportLayouts.h"

class QAbstractItemModel;
class QItemSelectionModel;

namespace tw::html {

class DisplayIconLookup;

// The cell's text, or the icon's name it stands for.
QString ExportCellText(const QString& text, const DisplayIconLookup& icons);

// Horizontal header texts (display role) and their alignments (text
// alignment role: right, horizontal centre, else left), the display texts
// of every row, and the rows selected in `selection` (may be null).
ExportTable TableFromModel(
    const QAbstractItemModel& model, const QItemSelectionModel* selection, const DisplayIconLookup& icons);

// Header texts, cells row after row (as many rows as whole rows of cells)
// and alignment codes (AlignmentFromCode; missing ones left).
ExportTable TableFromColumns(const QStringList& headers, const QStringList& cells, const QList<unsigned>& alignments,
    const DisplayIconLookup& icons);

// Whether at least one whole row is selected.
bool HasSelectedRows(const QItemSelectionModel* selection);

} // namespace tw::html

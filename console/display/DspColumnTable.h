#pragma once
// A static column table from which a format builds its own columns
// (CDspBaseFormat::SetFixedColumns), and the tables of the built-in formats.

#include <span>

namespace tw::display {

struct DspColumnTableRow {
    int shown;
    int defaultShown;
    int key;
    int cellIndex;
    int alignment; // 0 left, 1 centre, 2 right
    int sortKind; // DspSortKind
    const char* code; // two letters
    const char* title;
    int cellControl;
    int minimum;
    int maximum;
};

// A table and the number of columns built from it (at least its rows).
struct DspColumnTable {
    std::span<const DspColumnTableRow> rows;
    int columnCount;
};

// The one column of the generic format: "SV" "Agent".
DspColumnTable GenericColumnTable();
// 14 rows in 16 columns, 15 in 17, 7 in 7, 12 in 12.
DspColumnTable MachinesColumnTable();
DspColumnTable EventsColumnTable();
DspColumnTable ConnectionsColumnTable();
DspColumnTable PingColumnTable();

} // namespace tw::display

/*
 * Holds the built-in columns of five displays as constant tables and hands each out with a number.
 * That number is one more than the highest cell index in the table, not the count of rows, so the
 * two differ where indexes are left out. A row's fourth value is its cell index, the sixth its
 * sort kind and the ninth its cell control. Rows stand in column order, which is independent of
 * the cell indexes. The arrays live as long as the program.
 */
#include "console/display/DspColumnTable.h"

#include "console/display/DspColumn.h"

namespace tw::display {
namespace dsp_column_table {

constexpr int kBar = kCellControlBar;
constexpr int kPlot = kCellControlLinePlotter;
constexpr int kByNumber = kSortCellNumber;

constexpr DspColumnTableRow kGeneric[] = {
    { 1, 1, 1, 0, 0, 0, "SV", "Agent", 0, 0, 0 },
};

// Elapsed and its history are separate cells, 7 and 15, with the same range of 0 to 1000. Indexes
// 4 and 12 have no column.
constexpr DspColumnTableRow kMachines[] = {
    { 1, 1, 1, 0, 0, 0, "SV", "Agent", 0, 0, 0 },
    { 0, 0, 0, 1, 0, 0, "CM", "Computer", 0, 0, 0 },
    { 0, 0, 0, 13, 0, 0, "DE", "Description", 0, 0, 0 },
    { 1, 1, 0, 7, 1, 2, "EL", "Elapsed (ms)", kBar, 0, 1000 },
    { 1, 1, 0, 15, 1, 2, "HI", "Elapsed History (ms)", kPlot, 0, 1000 },
    { 1, 1, 0, 8, 0, 0, "SX", "Version", 0, 0, 0 },
    { 0, 0, 0, 9, 0, 0, "SD", "Build Date", 0, 0, 0 },
    { 1, 1, 0, 5, 0, 0, "ST", "Local Time", 0, 0, 0 },
    { 0, 0, 0, 10, 0, 0, "ST", "Time Zone", 0, 0, 0 },
    { 1, 1, 0, 3, 0, 2, "OS", "Operating System", 0, 0, 0 },
    { 0, 0, 0, 2, 0, 0, "CO", "Host Connection", 0, 0, 0 },
    { 0, 0, 0, 11, 1, 2, "DB", "Tracing", 0, 0, 0 },
    { 0, 0, 0, 14, 0, 2, "CG", "Configuration", 0, 0, 0 },
    { 1, 1, 0, 6, 2, 2, "PR", "Processes", 0, 0, 0 },
};

// Age and Date sort by the cells' numbers, largest first, so the wording of their text does not
// affect the order. Type must keep cell index 2, because ChooseCellColours singles out that index
// to keep its bars. Type and Type (text) share a code but read different cells, 2 and 16.
constexpr DspColumnTableRow kEvents[] = {
    { 1, 1, 1, 0, 0, 0, "SV", "Agent", 0, 0, 0 },
    { 1, 1, 0, 13, 2, kByNumber, "AG", "Age", 0, 0, 0 },
    { 1, 1, 1, 1, 0, 0, "LO", "Log", 0, 0, 0 },
    { 1, 1, 0, 2, 1, 0, "TY", "Type", 1, 0, 0 },
    { 0, 0, 0, 16, 0, 0, "TY", "Type (text)", 0, 0, 0 },
    { 1, 1, 0, 3, 0, kByNumber, "DA", "Date", 0, 0, 0 },
    { 1, 1, 0, 4, 0, 0, "TI", "Time", 0, 0, 0 },
    { 1, 1, 0, 5, 0, 0, "SO", "Source", 0, 0, 0 },
    { 1, 1, 0, 6, 0, 0, "CA", "Category", 0, 0, 0 },
    { 1, 1, 0, 7, 2, 2, "EV", "Event", 0, 0, 0 },
    { 1, 1, 0, 8, 0, 0, "US", "User", 0, 0, 0 },
    { 1, 1, 0, 9, 0, 0, "CM", "Computer", 0, 0, 0 },
    { 0, 0, 0, 10, 0, 0, "DS", "Description", 0, 0, 0 },
    { 0, 0, 1, 12, 2, 2, "RC", "Record #", 0, 0, 0 },
    { 0, 0, 0, 11, 2, 0, "DA", "Data", 0, 0, 0 },
};

constexpr DspColumnTableRow kConnections[] = {
    { 1, 1, 1, 0, 0, 0, "SV", "Agent", 0, 0, 0 },
    { 1, 1, 1, 1, 0, 0, "CO", "Workstation (NT User)", 0, 0, 0 },
    { 0, 0, 1, 2, 0, 0, "AD", "Address", 0, 0, 0 },
    { 1, 1, 1, 3, 0, 0, "US", "KOR User", 0, 0, 0 },
    { 1, 1, 1, 4, 0, 0, "CT", "Connected At", 0, 0, 0 },
    { 1, 1, 0, 5, 2, 0, "MA", "Idle (hh:mm:ss)", 0, 0, 0 },
    { 1, 1, 1, 6, 0, 0, "MA", "Window Title", 0, 0, 0 },
};

// The millisecond columns use the numeric sort kind, so 900 comes before 1000, which a text
// comparison would reverse.
constexpr DspColumnTableRow kPing[] = {
    { 1, 1, 1, 0, 0, 0, "SV", "Agent", 0, 0, 0 },
    { 0, 0, 1, 10, 0, 0, "CO", "Description", 0, 0, 0 },
    { 1, 1, 0, 2, 0, 0, "IP", "IP Address", 0, 0, 0 },
    { 1, 1, 0, 9, 1, 2, "SE", "Last Reply (s)", 0, 0, 0 },
    { 0, 0, 0, 1, 0, 0, "HO", "Host", 0, 0, 0 },
    { 1, 1, 0, 3, 1, 2, "MI", "Minimum (ms)", kBar, 0, 1000 },
    { 1, 1, 0, 4, 1, 2, "MA", "Maximum (ms)", kBar, 0, 1000 },
    { 1, 1, 0, 5, 1, 2, "AV", "Average (ms)", kBar, 0, 1000 },
    { 1, 1, 0, 11, 1, 2, "HI", "Average History (ms)", kPlot, 0, 1000 },
    { 0, 0, 0, 6, 1, 2, "ER", "Errors", kBar, 0, 10 },
    { 0, 0, 0, 8, 1, 2, "TO", "Timeouts", kBar, 0, 10 },
    { 1, 1, 0, 7, 0, 0, "ST", "Status", 0, 0, 0 },
};

} // namespace dsp_column_table

DspColumnTable GenericColumnTable()
{
    return { dsp_column_table::kGeneric, 1 };
}

DspColumnTable MachinesColumnTable()
{
    // The highest cell index is 15, hence 16, although the table has 14 rows. A new column with
    // index 16 would need 17 here.
    return { dsp_column_table::kMachines, 16 };
}

DspColumnTable EventsColumnTable()
{
    // Type (text) has the highest cell index, 16, hence 17 for 15 rows.
    return { dsp_column_table::kEvents, 17 };
}

DspColumnTable ConnectionsColumnTable()
{
    return { dsp_column_table::kConnections, 7 };
}

DspColumnTable PingColumnTable()
{
    // Indexes 0 to 11 are each used once, so here the number equals the count of rows.
    return { dsp_column_table::kPing, 12 };
}

} // namespace tw::display

#pragma once
// The chart data file: the points of a ChartData as text, the data block of
// the console's chart files. Lines beginning "#" are comments and blank
// lines are skipped, so a file may carry further comment lines after the
// block.
//
//   GENERAL <sets> <points> T      number of sets, most points in use of a set
//   HOLE 1e+308                    the y that means no value
//   # set <n>, <count> points      comment, per set from 0
//   <count>                        number of point lines that follow
//   <x> <y>                        per point in use: x as unsigned whole
//                                  seconds, y as the shortest text that reads
//                                  back the same double (holes "1e+308")
//
// Reading checks every count against the lines the file still holds before
// it allocates anything, and names the line of the first fault. A y at or
// above the file's HOLE value reads as a hole. A set read holds its points
// from index 0 (first 0, last count - 1) with room for the GENERAL count, or
// for its own points only where the sets times the GENERAL count pass about
// four million points.
// Thread-safe: no shared state.

#include "platform/chart/ChartData.h"

#include "base/Result.h"

#include <string>
#include <vector>

namespace tw::chart {

class ChartDataFile {
public:
    // The file's lines for the data.
    static std::vector<std::string> Format(const ChartData& data);
    // Writes the lines, each ended by "\n"; the error names the path.
    static Status Save(const ChartData& data, const std::string& path);

    // The data of the file's lines; the error text names the line at fault.
    static Result<ChartData> Parse(const std::vector<std::string>& lines);
    // The data of the file at `path`: its lines end at CR LF, LF or a lone
    // CR, and a UTF-8 byte-order mark at the start is skipped.
    static Result<ChartData> Load(const std::string& path);
};

} // namespace tw::chart

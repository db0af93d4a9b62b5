#include "platform/chart/ChartDataFile.h"

#include "platform/codec/TextCodec.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/ProcessUmask.h"

#include "common/text/SplitText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace tw::chart {
namespace chart_data_file {

std::string FormatY(double y)
{
    if (ChartData::IsHole(y))
        return "1e+308";
    char buffer[32];
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, y);
    return std::string(buffer, done.ptr);
}

std::uint32_t WholeSeconds(double x)
{
    if (!(x > 0.0))
        return 0;
    if (x >= double(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(std::llround(x));
}

// The blank-separated words of a line.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

bool ReadInt(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    const auto done = std::from_chars(text.data(), end, value);
    return done.ec == std::errc() && done.ptr == end;
}

bool ReadDouble(const std::string& text, double& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto done = std::from_chars(begin, end, value);
    if (done.ec == std::errc::result_out_of_range && done.ptr == end) {
        value = text.find('-') == 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        return true;
    }
    return done.ec == std::errc() && done.ptr == end;
}

// The most points of room, over all sets, that a file's GENERAL count is
// given: the sets times the points can be the square of the file's lines, so
// a small file could otherwise ask for far more memory than any chart holds.
constexpr long long kMostRoom = 1LL << 22;

struct DataLine {
    std::size_t number; // 1-based line number in the file
    std::string text;
};

Status Fault(std::size_t line, const std::string& text)
{
    return Status::error("Line " + std::to_string(line) + ": " + text);
}

} // namespace chart_data_file

std::vector<std::string> ChartDataFile::Format(const ChartData& data)
{
    using namespace chart_data_file;
    int most = 0;
    for (int set = 0; set < data.SetCount(); ++set)
        most = std::max(most, data.LastPoint(set) - data.FirstPoint(set) + 1);
    std::vector<std::string> lines;
    lines.push_back("GENERAL " + std::to_string(data.SetCount()) + " " + std::to_string(most) + " T");
    lines.emplace_back("HOLE 1e+308");
    for (int set = 0; set < data.SetCount(); ++set) {
        const int first = data.FirstPoint(set);
        const int count = std::max(data.LastPoint(set) - first + 1, 0);
        lines.push_back("# set " + std::to_string(set) + ", " + std::to_string(count) + " points");
        lines.push_back(std::to_string(count));
        for (int point = first; point < first + count; ++point)
            lines.push_back(std::to_string(WholeSeconds(data.X(set, point))) + " " + FormatY(data.Y(set, point)));
    }
    return lines;
}

Status ChartDataFile::Save(const ChartData& data, const std::string& path)
{
    std::string text;
    for (const std::string& line : Format(data))
        text += line + '\n';
    // Replaced whole, so that a save cut short leaves the file saved before;
    // a new file gets the mode a file made by the program would.
    const Status written = writeFileAtomically(path, text, 0666 & ~processUmask());
    if (!written)
        return Status::error("Cannot write \"" + path + "\": " + std::strerror(written.code()));
    return Status::ok();
}

Result<ChartData> ChartDataFile::Parse(const std::vector<std::string>& lines)
{
    using namespace chart_data_file;
    std::vector<DataLine> data;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        data.push_back({ i + 1, line });
    }
    if (data.empty())
        return Status::error("The file holds no chart data.");

    const std::vector<std::string> general = Words(data[0].text);
    long long sets = 0;
    long long points = 0;
    if (general.size() != 4 || general[0] != "GENERAL" || general[3] != "T" || !ReadInt(general[1], sets)
        || !ReadInt(general[2], points))
        return Fault(data[0].number, "expected \"GENERAL <sets> <points> T\".");
    std::size_t next = 1;
    double hole = ChartData::kHole;
    // A line of form feeds or vertical tabs is not skipped as blank, yet holds no word.
    if (const std::vector<std::string> words = next < data.size() ? Words(data[next].text) : std::vector<std::string>();
        !words.empty() && words.front() == "HOLE") {
        if (words.size() != 2 || !ReadDouble(words[1], hole))
            return Fault(data[next].number, "expected \"HOLE <value>\".");
        ++next;
    }
    const auto remaining = static_cast<long long>(data.size() - next);
    if (sets < 0 || points < 0)
        return Fault(data[0].number, "negative count.");
    // Each set needs its count line, and no set can use more points than the
    // file has lines: checked before anything is allocated.
    if (sets > remaining)
        return Fault(data[0].number,
            std::to_string(sets) + " sets, but the file holds " + std::to_string(remaining) + " more lines.");
    if (points > remaining)
        return Fault(data[0].number,
            std::to_string(points) + " points, but the file holds " + std::to_string(remaining) + " more lines.");

    std::vector<long long> counts;
    std::size_t scan = next;
    for (long long set = 0; set < sets; ++set) {
        long long count = 0;
        const std::vector<std::string> words = scan < data.size() ? Words(data[scan].text) : std::vector<std::string>();
        if (words.size() != 1 || !ReadInt(words[0], count)) {
            const std::size_t at = scan < data.size() ? data[scan].number : lines.size();
            return Fault(at, "expected the number of points of set " + std::to_string(set) + ".");
        }
        const auto left = static_cast<long long>(data.size() - scan - 1);
        if (count < 0)
            return Fault(data[scan].number, "set " + std::to_string(set) + " has a negative number of points.");
        if (count > points || count > left)
            return Fault(data[scan].number,
                "set " + std::to_string(set) + " claims " + std::to_string(count) + " points, more than "
                    + (count > points ? "the GENERAL line allows." : "the file holds."));
        counts.push_back(count);
        scan += std::size_t(count) + 1;
    }

    // Past kMostRoom each set has room for its own points only.
    const bool roomForGeneral = points == 0 || sets <= kMostRoom / points;
    ChartData result { int(sets), roomForGeneral ? int(points) : 0 };
    for (int set = 0; set < int(sets); ++set) {
        const int count = int(counts[std::size_t(set)]);
        if (!roomForGeneral)
            result.SetPointCount(set, count);
        ++next;
        for (int point = 0; point < count; ++point, ++next) {
            const std::vector<std::string> words = Words(data[next].text);
            double x = 0.0;
            double y = 0.0;
            // A time is whole seconds: "nan" and "inf" read as doubles but are no time.
            if (words.size() != 2 || !ReadDouble(words[0], x) || !std::isfinite(x) || !ReadDouble(words[1], y))
                return Fault(data[next].number, "expected \"<x> <y>\".");
            result.SetX(set, point, x);
            result.SetY(set, point, y >= hole ? ChartData::kHole : y);
        }
        result.SetFirstPoint(set, 0);
        result.SetLastPoint(set, count - 1);
    }
    return result;
}

Result<ChartData> ChartDataFile::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Status::error("Cannot open \"" + path + "\": " + std::strerror(errno));
    std::ostringstream read;
    read << file.rdbuf();
    const std::string bytes = std::move(read).str();
    // An editor on another system may start the file with a byte-order mark,
    // which is no part of the GENERAL line, and end its lines in CR LF or, an
    // old Mac one, in a lone CR.
    return Parse(text::Split(codec::withoutUtf8Mark(bytes), "\r\n"));
}

} // namespace tw::chart

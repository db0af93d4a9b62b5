// libFuzzer target of the chart files' tag lines: arbitrary bytes are the
// lines of a chart file (UTF-8, one line per "\n"), read as the chart view
// reads a file and a display's chart, and each "@{{ARCHIVE" value applied.
// What is read must come from the lines: as many key numbers as keys, as
// many column values as column names, and no text longer than its line.
#include "console/charts/ChartTags.h"
#include "testing/FuzzCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines
        = QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
              .split(u'\n');
    qsizetype longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    for (const bool fileFlag : { false, true }) {
        const tw::charts::ChartTagsRead read = tw::charts::ReadChartTags(lines, fileFlag);
        FuzzCheck(read.keys.size() == read.keySets.size());
        FuzzCheck(read.columnNames.size() == read.columnValues.size());
        FuzzCheck(read.codes.size() == read.titles.size());
        FuzzCheck(fileFlag || !read.baseTime);
        for (qsizetype i = 0; i < read.columnNames.size(); ++i)
            FuzzCheck(read.columnNames[i].size() < longest && read.columnValues[i].size() < longest);
        tw::charts::ChartArchiveSettings settings;
        for (const QString& value : read.archiveValues)
            (void)tw::charts::ApplyArchiveValue(value, settings);
    }
    return 0;
}

#pragma once
// The tag lines of chart files and of the charts kept with displays: comment
// lines for the chart data reader that begin "# @{{", written and read as
// pure functions. The chart view gathers what it writes and applies what is
// read (CChartView).
//
// Header block (WriteChartHeaderLines), "#" lines as shown:
//   #, "#   This block added by Quenra AG - do not edit!", #,
//   "# @{{QUENRA_AG", #, "# @{{BASE_TIME <time_t>", #, "# @{{TITLE <title>", #,
//   ["# @{{AVERAGE", #], "# @{{LABEL <label>" per set, #,
//   "# @{{DEFN <key=value>" sorted case-sensitively, #,
//   "# @{{CODE <code> <title>" per display column, #
// Display block (WriteDisplayChartLines): the four "# @{{ARCHIVE name=value"
// lines (numbers unsigned, -1 is 4294967295), #; "# @{{KEY %03d <key>", #;
// per key column "# @{{COLUMN %03d <title>;<value>" per value, then #;
// "# @{{HEIGHT <pixels>", #.
// Points' information: "# @{{INFO <set << 24 | point> <text>".
//
// Reading (ReadChartTags) looks only at lines whose first five characters
// are "# @{{" and takes each for the first tag, in the order of Tag, that
// it contains anywhere: a TITLE line that mentions "@{{KEY" stays a title,
// and "@{{INFO_ON" is tested before "@{{INFO". A tag's value is the text
// after the first blank; numbers read as strtol does (no digits: 0), the
// KEY and COLUMN numbers up to the blank after them, however many digits.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tw::charts {

struct ChartHeaderContent {
    bool averaged = false;
    qint64 baseTime = 0;
    QString title;
    QStringList labels;
    // CChartDefn::WriteText's lines; written sorted.
    QStringList defnLines;
    QStringList codes;
    QStringList titles;
};

struct ChartArchiveSettings {
    QString archive;
    bool autoArchive = false;
    qint32 every = -1;
    quint32 what = 1;
};

struct DisplayChartContent {
    ChartArchiveSettings archive;
    QStringList keys;
    QList<quint32> keySets;
    // Column title -> its values, one per data set.
    QList<QPair<QString, QStringList>> columns;
    int paneHeight = 0;
};

// What a list of tag lines holds.
struct ChartTagsRead {
    bool valid = false; // a "@{{QUENRA_AG" line
    std::optional<qint64> baseTime; // "@{{BASE_TIME", read only with the file flag
    QStringList labels;
    QStringList defnLines;
    QStringList archiveValues;
    QStringList keys;
    QList<quint32> keySets;
    QStringList columnNames;
    QStringList columnValues;
    std::optional<qint32> paneHeight;
    bool averaged = false;
    bool infoOn = false;
    QStringList codes;
    QStringList titles;
    QMap<quint32, QString> pointInfo;
};

void WriteChartHeaderLines(const ChartHeaderContent& content, QStringList& lines);
void WriteDisplayChartLines(const DisplayChartContent& content, QStringList& lines);
// "# @{{INFO <key> <text>" for each point's information.
void WritePointInfoLines(const QMap<quint32, QString>& info, QStringList& lines);
ChartTagsRead ReadChartTags(const QStringList& lines, bool fileFlag);
// Applies one "name=value" of an "@{{ARCHIVE" line; false when the value
// has no name or names no setting.
bool ApplyArchiveValue(const QString& value, ChartArchiveSettings& settings);
// The point key of a set and a point.
constexpr quint32 PointKey(int set, int point)
{
    return (quint32(set) << 24) | (quint32(point) & 0xFFFFFFu);
}

} // namespace tw::charts

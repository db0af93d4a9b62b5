// The file side of the chart view: tag lines written and read, the chart
// file read, its points loaded.

#include "console/charts/ui/CChartView.h"

#include "console/base/Clock.h"
#include "console/core/Branding.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/TextFile.h"
#include "console/core/VersionInfo.h"

#include "common/text/SplitText.h"
#include "platform/chart/ChartDataFile.h"
#include "platform/codec/TextCodec.h"

#include <QFile>
#include <QStringDecoder>

namespace tw::charts {
namespace chart_view_file {

// UTF-8, or Windows-1252 for bytes that are not valid UTF-8.
QString DecodeChartText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error too, instead of
    // being held back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // One bad byte switches the whole text, not just that character: an E9 followed by a plain
    // letter is invalid UTF-8, so everything is decoded again and the E9 becomes é.
    return QString::fromStdString(codec::windows1252ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

} // namespace chart_view_file

void CChartView::WriteChartHeader(bool averaged, qint64 baseTime, QStringList& lines) const
{
    ChartHeaderContent content;
    // The caller can force the averaged mark on, but passing false does not hide that the view's
    // own data is averaged.
    content.averaged = averaged || m_bAveraged;
    content.baseTime = baseTime;
    content.title = m_chartDefn.GetDisplayTitle();
    // Labels come from the chart control, one for each set of the loaded data; before the points
    // are loaded the header carries none.
    if (m_hData)
        for (int set = 0; set < m_hData->SetCount(); ++set)
            content.labels.append(m_wndChart->GetSetLabel(set));
    m_chartDefn.WriteText(content.defnLines);
    content.codes = m_arrCodes;
    content.titles = m_arrTitles;
    WriteChartHeaderLines(content, lines);
}

void CChartView::WriteChartFile(QStringList& lines) const
{
    WriteChartHeader(false, m_tBase, lines);
    DisplayChartContent content;
    content.archive = m_archive;
    content.keys = m_arrKeys;
    content.keySets = m_arrKeySets;
    content.paneHeight = m_nPaneHeight;
    // The content starts with the view's own keys and pane height, which stand when there is no
    // display link. With one, the pane height written is the link's, and both key lists pass
    // through it.
    if (m_displayLink != nullptr) {
        m_displayLink->GetChartKeys(content.keys, content.keySets);
        content.paneHeight = m_displayLink->GetChartPaneHeight();
    }
    QStringList columns;
    m_chartDefn.GetKeyColumns(columns);
    for (const QString& column : columns) {
        QStringList values;
        m_chartDefn.GetKeyValues(column, values);
        content.columns.append({ column, values });
    }
    WriteDisplayChartLines(content, lines);
}

bool CChartView::ReadChartFile(const QString& path)
{
    // Kept before any check, so the path stays set even when the read fails. OnInitialUpdate later
    // loads the points from this same path.
    m_strChartFile = path;
    // Only a plain file holds a chart; anything else reads as no lines.
    if (CTextFile::IsOtherThanPlainFile(path))
        return ParseChartTags({}, true);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = chart_view_file::DecodeChartText(file.readAll());
    file.close();
    // Lines end in CR LF, LF or, from an old Mac editor, a lone CR.
    QStringList lines;
    for (const std::string& line : text::Split(text.toStdString(), "\r\n"))
        lines.append(QString::fromStdString(line));
    return ParseChartTags(lines, true);
}

// Merges the tags in two stages: the first part is added whatever the outcome, the rest only when
// the lines are valid. Columns, codes and titles are appended, so a second call adds to them,
// while labels, keys and base time are replaced.
bool CChartView::ParseChartTags(const QStringList& lines, bool fileFlag)
{
    const ChartTagsRead read = ReadChartTags(lines, fileFlag);
    // Taken as they come, whether or not the lines turn out valid.
    m_arrColumnNames += read.columnNames;
    m_arrColumnValues += read.columnValues;
    if (read.paneHeight)
        m_nPaneHeight = *read.paneHeight;
    // The tags can only switch this flag and the next one on; a text without them leaves an
    // earlier true standing.
    if (read.averaged)
        m_bAveraged = true;
    if (read.infoOn)
        m_bInfo = true;
    // Codes and titles are parallel lists: the index runs over the codes, so there must be a title
    // for each.
    for (qsizetype i = 0; i < read.codes.size(); ++i) {
        m_arrCodes.append(read.codes[i]);
        m_arrTitles.append(read.titles[i]);
        m_mapCodeTitle.insert(read.codes[i], read.titles[i]);
    }
    for (auto it = read.pointInfo.cbegin(); it != read.pointInfo.cend(); ++it)
        m_mapPointInfo.insert(it.key(), it.value());

    if (!read.valid) {
        const QString product = m_services.branding.GetProduct().isEmpty() ? CVersionInfo().GetProductName()
                                                                           : m_services.branding.GetProduct();
        m_services.boxes.showError(
            QStringLiteral("Error"), QStringLiteral("This is not a valid %1 chart file.").arg(product));
        return false;
    }
    m_chartDefn.ReadText(read.defnLines);
    m_arrLabels = read.labels;
    // A text without a base time gets the current time, in seconds since the epoch.
    m_tBase = read.baseTime.value_or(m_services.clock.now().toSecsSinceEpoch());
    // Archive values count only for tags that come through LoadChartTags; those in a chart file
    // are passed over.
    if (!fileFlag)
        for (const QString& value : read.archiveValues)
            ApplyArchiveValue(value, m_archive);
    m_arrKeys = read.keys;
    m_arrKeySets = read.keySets;
    return true;
}

// The result says only whether there were any lines, not whether they parsed. With test set
// nothing in the view changes.
bool CChartView::LoadChartTags(const QStringList& lines, bool test)
{
    if (!test && !lines.isEmpty())
        ParseChartTags(lines, false);
    return !lines.isEmpty();
}

void CChartView::SetChartName(const QString& name)
{
    m_strChartName = name;
    // A copy, because loading the settings stored under the new title may change the data column;
    // the one read from the file is put back afterwards. The title has to be set before
    // LoadSettings.
    const QString dataColumn = m_chartDefn.GetDataColumn();
    m_chartDefn.SetDisplayTitle(name);
    m_chartDefn.LoadSettings();
    m_chartDefn.SetDataColumn(dataColumn);
}

// Needs ReadChartFile first: it supplies the path, labels, base time and definition used here.
// Without a path the view stays empty and is not marked ready.
void CChartView::OnInitialUpdate()
{
    if (m_strChartFile.isEmpty())
        return;
    CChart2D& chart = *m_wndChart;
    chart.SetTimeBase(m_tBase);
    // The chart's own styles are saved before ApplyChartDefn runs below.
    for (int set = 0; set < kDataSets; ++set)
        m_styles[std::size_t(set)] = chart.GetDataStyle(set);
    Result<chart::ChartData> data = chart::ChartDataFile::Load(m_strChartFile.toStdString());
    if (!data) {
        m_services.boxes.showError(QStringLiteral("Error"),
            QStringLiteral("Error reading \"%1\" -\n%2")
                .arg(m_strChartFile, QString::fromStdString(data.status().message())));
        closeFrame();
        return;
    }
    m_hData = std::make_unique<chart::ChartData>(std::move(data).value());
    for (qsizetype set = 0; set < m_arrLabels.size(); ++set)
        chart.SetSetLabel(int(set), m_arrLabels[set]);
    chart.SetYTitle(m_chartDefn.GetDataColumn());
    chart.SetProperty20225(2);
    // The chart gets a plain pointer while m_hData keeps ownership, so the data must not be
    // replaced or freed while the chart still uses it.
    chart.SetData(m_hData.get());
    ApplyChartDefn(false, false, true);
    m_bReady = true;
}

} // namespace tw::charts

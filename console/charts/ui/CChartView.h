#pragma once
// CChartView: draws display values over time in a chart control (CChart2D)
// with the chart's settings (CChartDefn) and its data (chart::ChartData).
// This part of it is the file chart: a chart window opened on a chart file
// reads the file's tag lines (ReadChartFile, ParseChartTags), takes the
// settings stored under its name (SetChartName) and loads the file's points
// in OnInitialUpdate; WriteChartHeader and WriteChartFile give the tag lines
// chart files and saved displays carry (ChartTags.h).
//
// Chart files are read as UTF-8, or as Windows-1252 when they are not valid
// UTF-8. The auto-archive values of "@{{ARCHIVE" lines are taken only from
// a display's chart lines (file flag false), never from a chart file, so a
// file cannot make the console archive where it names. Messages go through
// the presenter; the product name comes from the branding names, "now" from
// the clock. Everything passed in must outlive the view. UI thread only.

#include "console/charts/CChartDefn.h"
#include "console/charts/ChartTags.h"
#include "console/charts/ui/CChart2D.h"
#include "console/ui/CommandMap.h"

#include "platform/chart/ChartData.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

namespace tw {
class BrandingNames;
class Clock;
class MessageBoxPresenter;
class SettingsStore;
} // namespace tw

namespace tw::charts {

struct ChartViewServices {
    SettingsStore& settings;
    MessageBoxPresenter& boxes;
    const BrandingNames& branding;
    const Clock& clock;
};

// What a chart pane learns from its display when it writes its lines: the
// row keys the display numbered as data sets, and the pane's height. The
// display window implements it; without it the view writes what it read.
class ChartDisplayLink {
public:
    virtual ~ChartDisplayLink() = default;
    virtual void GetChartKeys(QStringList& keys, QList<quint32>& sets) const = 0;
    virtual int GetChartPaneHeight() const = 0;
};

class CChartView : public QWidget {
public:
    static constexpr int kDataSets = 25;

    CChartView(const ChartViewServices& services, QWidget* parent = nullptr);
    ~CChartView() override;

    // Makes the chart control with its start-up look; false when it cannot
    // be made.
    bool Create();
    // Loads a file chart's points (nothing for a view without a file).
    void OnInitialUpdate();

    // Appends the header block of tag lines.
    void WriteChartHeader(bool averaged, qint64 baseTime, QStringList& lines) const;
    // Appends a display's chart lines: header, archive, keys, key columns
    // and pane height.
    void WriteChartFile(QStringList& lines) const;
    // False without a message when the file cannot be opened; else
    // ParseChartTags(lines, true).
    bool ReadChartFile(const QString& path);
    // Reads tag lines into the view; false, after "This is not a valid <product>
    // chart file.", when they lack "@{{QUENRA_AG".
    bool ParseChartTags(const QStringList& lines, bool fileFlag);
    // True when there are lines; unless testing, parses them first.
    bool LoadChartTags(const QStringList& lines, bool test);
    // The name, the settings' display title, the settings stored under it,
    // and the data column the view had before.
    void SetChartName(const QString& name);
    // Transfers the settings to the chart. The data is kept as it is: a new
    // data column or new entries start new data only for a live chart.
    void ApplyChartDefn(bool newDataColumn, bool newEntries, bool fileChart);
    // The live X range: the time frame up to the next whole minute.
    void UpdateTimeAxis();
    void SetFooterTimeRange(qint64 start, qint64 end);
    void UpdateFooter();
    void SetFooterNote(const QString& note);

    CChartDefn& GetChartDefn() { return m_chartDefn; }
    void SetChartDefn(const CChartDefn& defn) { m_chartDefn.Copy(defn); }
    void SetDisplayLink(const ChartDisplayLink* link) { m_displayLink = link; }
    // The chart commands' map. The live chart's issue brings their handlers;
    // until then they have none and show disabled.
    ui::CommandMap& Commands() { return m_commands; }
    CChart2D& Chart() { return *m_wndChart; }
    const chart::ChartData* Data() const { return m_hData.get(); }

    bool m_bAveraged = false;
    bool m_bReady = false;
    QString m_strFooterRange;
    QString m_strFooterNote;
    QString m_strChartName;
    QString m_strChartFile;
    QStringList m_arrCodes;
    QStringList m_arrTitles;
    QMap<QString, QString> m_mapCodeTitle;
    QStringList m_arrLabels;
    QStringList m_arrKeys;
    QList<quint32> m_arrKeySets;
    QStringList m_arrColumnNames;
    QStringList m_arrColumnValues;
    double m_dYMin = 0.0;
    qint64 m_nTimeFrameSecs = 3600;
    qint64 m_tBase = 0;
    int m_nPaneHeight = 0;
    bool m_bInfo = false;
    QMap<quint32, QString> m_mapPointInfo;
    ChartArchiveSettings m_archive;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void closeFrame();

    ChartViewServices m_services;
    CChartDefn m_chartDefn;
    CChart2D* m_wndChart = nullptr;
    std::unique_ptr<chart::ChartData> m_hData;
    std::array<chart::DataStyle, kDataSets> m_styles {};
    const ChartDisplayLink* m_displayLink = nullptr;
    ui::CommandMap m_commands { this };
};

} // namespace tw::charts

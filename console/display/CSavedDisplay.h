#pragma once
// CSavedDisplay: a snapshot of an open display window that opens it again:
// its type and custom display definition, agents, window rectangle and
// state, refresh interval and scheduled start, recording interval, column
// layout, widths and tracking, sort column and direction, zoom, startup
// values and chart lines, with a title, comment, folder and access list,
// and the display's alarm and filter (copies of the definitions, kept
// through their display interfaces and shared unchanged between copies of
// the record).
//
// Every field has a code (1 to 28; 6, 13 and 16 unused); the option mask
// holds one character per code, and a field is applied on opening only
// when its character is '1'. This is the record alone; the saved displays'
// list and file build on it.

#include "console/customdisplay/CusDspDef.h"
#include "console/display/DisplayDefinitions.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace tw::display {

class CSavedDisplay {
public:
    // The field codes.
    enum Field : int {
        ColumnLayout = 1,
        DisplayType = 2,
        RefreshInterval = 3,
        Agents = 4,
        Title = 5,
        WindowRect = 7,
        SortColumn = 8,
        Zoom = 9,
        SortDirection = 10,
        ColumnWidths = 11,
        Comment = 12,
        OptionMask = 14,
        Folder = 15,
        Alarm = 17,
        Filter = 18,
        CustomDisplay = 19,
        AccessControl = 20,
        WindowState = 21,
        ColumnSizing = 22,
        ParameterNames = 23,
        ParameterValues = 24,
        Chart = 25,
        RecordInterval = 26,
        RefreshStart = 27,
        SuppressInitialRefresh = 28,
    };
    static constexpr int kOptionCount = 29;

    // Whether field `code` is applied on opening; false outside 0 to 28.
    bool IsOptionSet(int code) const;
    // Codes outside 0 to 28 change nothing.
    void SetOption(int code, bool on);
    void SetAllOptions();
    const QString& GetOptionMask() const { return m_optionMask; }
    void SetOptionMask(const QString& mask) { m_optionMask = mask; }

    const QStringList& GetColumnLayout() const { return m_columnLayout; }
    void SetColumnLayout(const QStringList& titles) { m_columnLayout = titles; }
    int GetDisplayType() const { return m_displayType; }
    void SetDisplayType(int type) { m_displayType = type; }
    std::int64_t GetRefreshInterval() const { return m_refreshInterval; }
    void SetRefreshInterval(std::int64_t seconds) { m_refreshInterval = seconds; }
    const QStringList& GetAgentsText() const { return m_agents; }
    void SetAgentsText(const QStringList& agents) { m_agents = agents; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QRect& GetWindowRect() const { return m_windowRect; }
    void SetWindowRect(const QRect& rect) { m_windowRect = rect; }
    const QString& GetSortColumn() const { return m_sortColumn; }
    void SetSortColumn(const QString& title) { m_sortColumn = title; }
    int GetZoom() const { return m_zoom; }
    void SetZoom(int zoom) { m_zoom = zoom; }
    bool GetSortDescending() const { return m_sortDescending; }
    void SetSortDescending(bool descending) { m_sortDescending = descending; }
    const QList<int>& GetColumnWidths() const { return m_columnWidths; }
    void SetColumnWidths(const QList<int>& widths) { m_columnWidths = widths; }
    const QString& GetComment() const { return m_comment; }
    void SetComment(const QString& comment) { m_comment = comment; }
    const QString& GetFolder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    const customdisplay::CCusDspDef& GetCustomDisplay() const { return m_customDisplay; }
    void SetCustomDisplay(const customdisplay::CCusDspDef& definition) { m_customDisplay = definition; }
    bool HasCustomDisplay() const { return !m_customDisplay.GetTitle().isEmpty(); }
    // Field 17, the display alarm: null when none was set; present when its
    // title is not empty.
    const DisplayAlarm* GetAlarm() const { return m_alarm.get(); }
    void SetAlarm(const DisplayAlarm& alarm) { m_alarm = alarm.Clone(); }
    void ClearAlarm() { m_alarm.reset(); }
    bool HasAlarm() const { return m_alarm != nullptr && !m_alarm->GetTitle().isEmpty(); }
    // Field 18, the display filter, likewise.
    const DisplayFilter* GetFilter() const { return m_filter.get(); }
    void SetFilter(const DisplayFilter& filter) { m_filter = filter.Clone(); }
    void ClearFilter() { m_filter.reset(); }
    bool HasFilter() const { return m_filter != nullptr && !m_filter->GetTitle().isEmpty(); }
    const QStringList& GetAccessList() const { return m_accessList; }
    void SetAccessList(const QStringList& lines) { m_accessList = lines; }
    int GetWindowState() const { return m_windowState; }
    void SetWindowState(int state) { m_windowState = state; }
    int GetColumnSizing() const { return m_columnSizing; }
    void SetColumnSizing(int sizing) { m_columnSizing = sizing; }
    const QStringList& GetParameterNames() const { return m_parameterNames; }
    void SetParameterNames(const QStringList& names) { m_parameterNames = names; }
    const QStringList& GetParameterValues() const { return m_parameterValues; }
    void SetParameterValues(const QStringList& values) { m_parameterValues = values; }
    const QStringList& GetChartLines() const { return m_chartLines; }
    void SetChartLines(const QStringList& lines) { m_chartLines = lines; }
    int GetRecordInterval() const { return m_recordInterval; }
    void SetRecordInterval(int minutes) { m_recordInterval = minutes; }
    std::int64_t GetRefreshStart() const { return m_refreshStart; }
    void SetRefreshStart(std::int64_t seconds) { m_refreshStart = seconds; }
    bool GetSuppressInitialRefresh() const { return m_suppressInitialRefresh; }
    void SetSuppressInitialRefresh(bool suppress) { m_suppressInitialRefresh = suppress; }

private:
    QStringList m_columnLayout;
    int m_displayType = 0;
    std::int64_t m_refreshInterval = 0;
    QStringList m_agents;
    QString m_title;
    QRect m_windowRect;
    QString m_sortColumn;
    int m_zoom = 0;
    bool m_sortDescending = false;
    QList<int> m_columnWidths;
    QString m_comment;
    QString m_optionMask;
    QString m_folder;
    customdisplay::CCusDspDef m_customDisplay;
    std::shared_ptr<const DisplayAlarm> m_alarm;
    std::shared_ptr<const DisplayFilter> m_filter;
    QStringList m_accessList;
    int m_windowState = 0;
    int m_columnSizing = 0;
    QStringList m_parameterNames;
    QStringList m_parameterValues;
    QStringList m_chartLines;
    int m_recordInterval = 0;
    std::int64_t m_refreshStart = 0;
    bool m_suppressInitialRefresh = false;
};

} // namespace tw::display

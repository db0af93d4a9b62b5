#pragma once
// CAlarmReportView: the alarm report window's list of the outstanding
// alarms, a report view whose rows carry their alarm's sequence number as
// item data. Columns: an empty fixed one, "Alarm", "Server", "Created",
// "Display", "Entry", "Age" (right-aligned, "d hh:mm:ss" from a day on,
// else "hh:mm:ss") and "Expires" ("- never -" without expiration). In the
// "Brief" and "Full" formats each row has a preview band with the alarm's
// description; "Full" adds the entry's texts in Courier, each indented by
// four blanks. The format is kept in the settings store under
// "CAlarmReportView::m_nLevel" (default Brief); autofit (on at first) keeps
// the columns as wide as their contents.
//
// A refresh takes the processor's alarms anew and keeps the selected
// alarms selected; it runs when the processor tells its listeners
// ("RegisteredMessage::NewData"), every 5 seconds (timer 1012, the ages),
// and 250 ms after the last resize (timer 1006, the row heights). Each
// refresh says the window's caption: "Alarms  (n)" or "Alarms (None)".
// A double click activates the display window the row's alarm came from,
// found by the alarm's sequence number; nothing happens when it is no
// longer open. Cancel and Cancel All ask first and cancel the rows'
// alarms that are still outstanding. UI thread only.

#include "console/alarms/ui/CAlarmDocument.h"
#include "console/messages/MessageMap.h"
#include "console/reports/reportctrl/ReportNotifications.h"
#include "console/reports/reportctrl/ui/CReportView.h"
#include "console/ui/CommandMap.h"

#include <QFont>
#include <QHash>
#include <QTimer>

#include <vector>

namespace tw {
class Clock;
class MessageBoxPresenter;
class SettingsStore;
} // namespace tw
namespace tw::shell {
class WindowRegistry;
}

namespace tw::alarms {

class AlarmReportHost;

// What the window works with; all must outlive it.
struct AlarmReportContext {
    shell::CAlarmProcessor& alarms;
    // The open windows, among them the displays a double click activates.
    shell::WindowRegistry& windows;
    AlarmReportHost& host;
    SettingsStore& settings;
    const Clock& clock;
    MessageBoxPresenter& boxes;
    // The simple interface ("-sui"): Options stays disabled.
    bool simpleUi = false;
};

class CAlarmReportView final : public reports::CReportView, public reports::ReportNotifyOwner {
    Q_OBJECT

public:
    enum Level : int { kBasic = 0, kBrief = 1, kFull = 2 };
    enum Command : int {
        ID_BASIC = 34261,
        ID_BRIEF = 34262,
        ID_FULL = 34022,
        ID_CANCEL = 34349,
        ID_CANCEL_ALL = 34350,
        ID_BANNER = 33936,
        ID_STATUS_BAR = 33935,
        ID_AUTOFIT = 32833,
        ID_OPTIONS = 32774,
        ID_SELECT_ALL = 32785,
        ID_DESELECT_ALL = 32786,
    };
    enum Column : int {
        kFixedColumn,
        kAlarmColumn,
        kServerColumn,
        kCreatedColumn,
        kDisplayColumn,
        kEntryColumn,
        kAgeColumn,
        kExpiresColumn,
        kColumnCount,
    };
    static constexpr int kRefreshTimer = 1012;
    static constexpr int kRefreshMs = 5000;
    static constexpr int kResizeTimer = 1006;
    static constexpr int kResizeMs = 250;
    static constexpr const char* kLevelKey = "CAlarmReportView::m_nLevel";
    static constexpr const char* kNoAlarmsText = "There are no current alarms";
    // The preview's text sits this far inside the row on the left and right.
    static constexpr int kPreviewIndent = 40;
    // The height taken for a text that cannot be measured.
    static constexpr int kUnmeasuredHeight = 56;

    // The preview of an alarm: the description, and in "Full" the entry's
    // texts; each line ends with a carriage return.
    struct ItemTexts {
        QString main;
        QString second;
    };

    CAlarmReportView(CAlarmDocument& document, const AlarmReportContext& context, QWidget* parent = nullptr);
    ~CAlarmReportView() override;

    // The control set up, the processor's listener, the first refresh
    // posted and the 5-second timer started.
    void OnInitialUpdate() override;
    ui::CommandMap& Commands() { return m_commands; }
    CAlarmDocument& GetDocument() const { return m_document; }

    int GetLevel() const { return m_nLevel; }
    void SetLevel(int level);
    bool IsAutofit() const { return m_autofit; }
    const QString& GetCaption() const { return m_caption; }

    // The list anew from the processor.
    void OnNewData();
    void AutofitColumns();
    // Asks, then cancels the selected (all) rows' alarms.
    void CancelSelected();
    void CancelAll();
    // The display window of the row's alarm, activated; false when it is
    // not open (or the row has no alarm).
    bool ActivateDisplay(int item);
    ItemTexts BuildItemTexts(const shell::COutstandingAlarm& alarm) const;
    // The report control's notifications: a click on no row clears the
    // selection, a double click activates the display, the preview band
    // shows the row's texts.
    qint64 Notify(reports::CReportNmhdr& record) override;

signals:
    void CaptionChanged(const QString& caption);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectCommands();
    void updateCommands();
    qint64 OnNewDataMessage(qint64 wParam, qint64 lParam);
    void cancel(const QList<quint32>& sequences, const QString& question);
    // The preview's rectangle inside a row of that rectangle.
    QRect previewRect(const QRect& row) const;
    int measure(const QFont& font, const QString& text, bool wordBreak, const QRect& rect) const;
    void drawPreview(const reports::CReportPreviewInfo& preview);
    QList<quint32> selectedSequences() const;

    shell::MessageMap m_messages { this };
    CAlarmDocument& m_document;
    AlarmReportContext m_context;
    ui::CommandMap m_commands { this };
    int m_nLevel = kBrief;
    bool m_autofit = true;
    QFont m_entryFont;
    QString m_caption;
    // The alarms of the last refresh and each one's place by sequence.
    std::vector<shell::COutstandingAlarm> m_shown;
    QHash<quint32, qsizetype> m_shownIndex;
    QTimer m_refreshTimer { this };
    QTimer m_resizeTimer { this };
    bool m_listening = false;
};

} // namespace tw::alarms

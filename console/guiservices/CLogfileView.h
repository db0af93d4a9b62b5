#pragma once
// CLogfileView: the diagnostic log as four trees under the tabs "General",
// "Alarms", "Errors" and "Trace".
//
// Entries arrive as "RegisteredMessage::LogEntry" (from the main window's
// LogEntryReceiver, or posted to the view itself) and wait in a pending list:
// while 20 or fewer are pending each one restarts a 500 ms timer, so a burst
// shows in one go 500 ms after its last entry; the 21st shows all pending
// entries at once. Once the log has begun shutting down they stay pending.
// Each entry becomes the last top-level item of its tab's tree (entry code
// 1 Alarms, 2 Errors, 3 Trace, else General), with the icon of its status
// code and the time prefix of "Logfile Prefix"; its lines hang below it and
// are built when it is first expanded (until then one child "Dummy"). Titles
// and lines show as ShownLogText gives them, each on its one row. Each
// tree keeps at most "Logfile Max Entries" entries (the oldest go first; a
// negative maximum means no limit).
//
// The view tells the main window: "RegisteredMessage::Logfile" (sent) for
// every entry received, and "RegisteredMessage::Error" (posted, LPARAM 1)
// for an Errors entry unless its frame is the active, unminimised MDI child
// with the Errors tab selected; erasing the Errors tab posts it with LPARAM
// 0. The frame's title is "Logfile", with " (Trace=Receive)", " (Trace=Send)"
// or " (Trace=Send+Receive)" as the trace preferences say, and " *" while
// received entries wait to be shown; it follows the preferences' changes.
// UI thread only.

#include "console/core/LogEntry.h"
#include "console/messages/MessageMap.h"
#include "console/ui/CommandMap.h"

#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTabWidget;
class QTreeWidget;
class QTreeView;
class QTreeWidgetItem;

namespace tw {
class CDiagnosticLog;
class Clock;
class MessageBoxPresenter;
}

namespace tw::mail {
class MailClient;
}

namespace tw::settings {
class CPrefs;
class CSettingsStore;
}

namespace tw::ui {

class CLogfileView final : public QWidget {
public:
    enum Tab { GeneralTab, AlarmsTab, ErrorsTab, TraceTab, TabCount };
    enum Command : int {
        ID_LOG_BOTTOM = 33510,
        ID_LOG_EXPAND = 33511,
        ID_LOG_COLLAPSE = 33512,
        ID_LOG_TOP = 33513,
        ID_LOG_ERASE = 33514,
        ID_LOG_SAVE = 33516,
        ID_LOG_OUTGOING = 33618,
        ID_LOG_INCOMING = 33619,
        ID_LOG_SEND = 33647,
        ID_LOG_EXPORT = 33667,
    };
    // The commands of the toolbar and the context menu in their order; 0 is a separator.
    static constexpr int kCommandOrder[] = { ID_LOG_EXPAND, ID_LOG_COLLAPSE, 0, ID_LOG_TOP, ID_LOG_BOTTOM, 0,
        ID_LOG_ERASE, 0, ID_LOG_OUTGOING, ID_LOG_INCOMING, 0, ID_LOG_EXPORT, ID_LOG_SAVE, ID_LOG_SEND };
    static constexpr int kBatchLimit = 20;
    static constexpr int kBatchDelayMs = 500;
    // Icon numbers of the image list (image 2 x icon).
    static constexpr int kLineIcon = 4;
    static constexpr int kAlarmIcon = 8;
    static constexpr int kIconCount = 13;
    // The icon number of an entry item.
    static constexpr int kIconRole = Qt::UserRole + 1;

    // Switches a bit of "Logfile Show" and saves the preferences.
    using TraceSwitch = std::function<void(bool on, std::uint32_t bit)>;
    // The file name to save the tree's text to; empty when the user cancels.
    using SaveName = std::function<QString(const QString& proposed)>;
    // Runs the export dialog on the tree with the title and its selection
    // options enabled (the dialog lies above this library).
    using TreeExport = std::function<void(QWidget* parent, const QTreeView& tree, const QString& title)>;

    // `mainWindow` takes the Logfile and Error messages (may be null);
    // `settings` the frame's geometry (may be null). All must outlive the view.
    CLogfileView(CDiagnosticLog& log, settings::CPrefs& prefs, const Clock& clock, QObject* mainWindow,
        settings::CSettingsStore* settings, TraceSwitch traceSwitch, QWidget* frame);
    ~CLogfileView() override;

    // "RegisteredMessage::LogEntry".
    void OnLogEntry(std::unique_ptr<CLogEntry> entry);
    // Timer 100: inserts the pending entries.
    void ShowPendingEntries();
    // "RegisteredMessage::LogClientInfo": the "Management Console" entry.
    void OnLogClientInfo(qint64 wParam, qint64 lParam);
    // "RegisteredMessage::Appearance": tree styles and maximum again, trees trimmed.
    void OnAppearance(qint64 wParam, qint64 lParam);
    // "RegisteredMessage::NewTheme": the theme of the program settings
    // applied to the tabs again.
    void OnNewTheme(qint64 wParam, qint64 lParam);
    // "RegisteredMessage::SaveGeometry": the frame's normal rectangle under "Logfile geometry".
    void OnSaveGeometry(qint64 wParam, qint64 lParam);

    int PendingCount() const { return int(m_pending.size()); }
    QTreeWidget* Tree(int tab) const { return m_trees[std::size_t(tab)]; }
    int SelectedTab() const;
    void SelectTab(int tab);
    // The image of an icon number.
    const QPixmap& IconImage(int icon) const;
    // The maximum number of entries per tree (-1: no limit).
    int MaximumEntries() const { return m_maximum; }

    // Commands on the selected tab's tree.
    void Expand();
    void Collapse();
    void Top();
    void Bottom();
    void Erase();
    // Every item, depth first, one line each, three blanks per level
    // (entries never expanded give their "Dummy" child).
    QStringList TreeText() const;
    // Writes the tree's text to the file (UTF-8, an error box on failure).
    bool SaveTo(const QString& path) const;
    // Asks for the file name, offering "Logfile.txt", and saves.
    void Save();
    void SetSaveName(SaveName saveName) { m_saveName = std::move(saveName); }
    // "E&xport": the export dialog on the tree with the frame's title.
    // Enabled only once the dialog is handed in.
    void Export();
    void SetTreeExport(TreeExport treeExport) { m_treeExport = std::move(treeExport); }
    // "Se&nd": mails the tree's text as "Logfile.txt" with the subject
    // "Logfile - <tab>" and no recipient (MailTextFile). Enabled only with a
    // mail client; it and the boxes of its failures must outlive the view.
    void Send();
    void SetMailClient(mail::MailClient* mail, MessageBoxPresenter* boxes)
    {
        m_mail = mail;
        m_mailBoxes = boxes;
    }

    ui::CommandMap& Commands() { return m_commands; }
    // Shut-down: every entry's unbuilt lines are dropped.
    void DropLinesRecords();

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void insertEntry(const CLogEntry& entry);
    void buildLines(QTreeWidgetItem* item);
    void trim(QTreeWidget& tree) const;
    void applyStyles();
    void renewTitle(bool marked);
    bool errorsInView() const;
    void sendToMainWindow(int message, qint64 lParam, bool post) const;
    QString timePrefix() const;
    QTreeWidget& selectedTree() const;
    bool commandsUsable() const;
    bool canExport() const { return bool(m_treeExport); }
    bool canSend() const { return m_mail != nullptr && m_mailBoxes != nullptr; }
    void setUpCommands();

    // First, so that it exists when the children made below send their events.
    shell::MessageMap m_messages { this };
    CDiagnosticLog& m_log;
    settings::CPrefs& m_prefs;
    const Clock& m_clock;
    QObject* m_mainWindow;
    settings::CSettingsStore* m_settings;
    TraceSwitch m_traceSwitch;
    SaveName m_saveName;
    TreeExport m_treeExport;
    mail::MailClient* m_mail = nullptr;
    MessageBoxPresenter* m_mailBoxes = nullptr;
    QWidget* m_frame;
    QTabWidget* m_tabs;
    std::array<QTreeWidget*, TabCount> m_trees {};
    std::vector<QPixmap> m_images;
    int m_maximum = 50;
    bool m_marked = false;
    std::vector<std::unique_ptr<CLogEntry>> m_pending;
    QTimer m_batchTimer;
    ui::CommandMap m_commands { this };
};

} // namespace tw::ui

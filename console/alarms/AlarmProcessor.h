#pragma once
// CAlarmProcessor: the console's alarm engine, one per console (owned by
// ConsoleServices). The display formats raise alarms through it, for one
// entry, one agent or a whole display; it decides with the definition's
// repeat rules whether the alarm goes out again, hands a raised alarm to
// the alarms thread's queue, and completes it when the main frame gets it
// back (OnAlarmReturn): archive, event log, logfile, sound, the console
// brought to the front, the outstanding list, the displays' refresh and the
// alarm indicators. It keeps the outstanding alarms in the order they were
// recorded, numbered from 1, with indexes by key and by number, cancels and
// expires them, and posts "RegisteredMessage::NewData" to its listeners
// (lParam 0 added, 1 cancelled, 2 raised again); a listener that was
// destroyed gets nothing.
//
// Repeat rules (the repeats word):
//   bit 31      at most once every N minutes (N in bits 0-27), measured from
//               the last time the rule let it through, on the steady
//               clock (setting the date and time moves nothing);
//   bit 30      once only: "<work folder>/ALARM_ONCE_ONLY_<key %08X>.txt"
//               marks the alarm raised, for good (the console never deletes
//               it; it outlives cancels and restarts);
//   neither     on every raise.
// An alarm seen for the first time (its key not known) raises unless it is
// once only; bit 31 wins over bit 30. A suppressed raise refreshes the raise
// time of the first outstanding alarm of the key and posts code 2.
//
// Texts and keys (AlarmProcessorTexts.cpp), which keep no state and may run
// on any thread:
//  - the summary of a definition: Title, Type, Raise, Expiration and Repeats
//    paired with their values, then the definition's description lines;
//  - the details of an entry: one line per titled column (key columns only
//    when asked) with the entry's cell;
//  - the key text of an entry alarm: the summary and the key columns' details
//    in text form joined by "\r\n", and its key (AlarmKey);
//  - the entry key: the key columns' cells joined by ", ".
// Text form: "<title> <dots>..: <value>", the colons of a block lined up;
// tab form: "<title>\t<value>".
//
// Everything else runs on the user-interface thread. The services must
// outlive the processor; the windows and the queue must be unset before
// they go.

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/CRaisedAlarm.h"
#include "console/shell/AlarmProcessor.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>

class QObject;

namespace tw {
class CProgramFolders;
class Clock;
} // namespace tw
namespace tw::archive {
class CODBCArchive;
}
namespace tw::display {
class CDspBaseFormat;
class CDspEntry;
} // namespace tw::display
namespace tw::settings {
class CPrefs;
}
namespace tw::sound {
class SoundPlayer;
}
namespace tw::tools {
class EventLogSink;
}

namespace tw::alarms {

// The outstanding alarm is the shell's record.
using shell::COutstandingAlarm;

class AlarmProcessorWindows;
class AlarmQueue;

struct AlarmProcessorServices {
    const Clock& clock;
    const settings::CPrefs& prefs;
    // Where the once-only marker files are kept (its work folder).
    const CProgramFolders& folders;
    archive::CODBCArchive& archive;
    tools::EventLogSink& eventLog;
    sound::SoundPlayer& sound;
    // The agent definition of that title (none when there is none), for the
    // agent scripts, found at the raise.
    std::function<std::optional<connections::CAgentDefinition>(const QString& title)> findAgent;
    // What an agent script's link reads of the console, copied at the raise.
    std::function<connections::LinkEnvironment()> linkEnvironment;
};

class CAlarmProcessor final : public shell::CAlarmProcessor {
public:
    static constexpr std::uint32_t kIntervalMask = 0x0FFFFFFF;
    static constexpr const char* kOnceOnlyFile = "ALARM_ONCE_ONLY_%1.txt";

    explicit CAlarmProcessor(AlarmProcessorServices services);
    ~CAlarmProcessor() override;
    CAlarmProcessor(const CAlarmProcessor&) = delete;
    CAlarmProcessor& operator=(const CAlarmProcessor&) = delete;

    // The main frame's part; null until it is there. Without it, or without
    // a queue, raised alarms have nowhere to go and nothing is raised.
    void SetWindows(AlarmProcessorWindows* windows) { m_windows = windows; }
    // The alarms thread's queue; null: raised alarms are not queued.
    void SetQueue(AlarmQueue* queue) { m_queue = queue; }
    // Where alarm events go instead of the services' event log (the main
    // frame's, which its logon record goes to); null: the services'.
    void SetEventLog(tools::EventLogSink* eventLog) { m_eventLog = eventLog; }

    // --- raising (display::DisplayAlarmRaiser) ---------------------------------
    // Each takes the alarm as the display's bound copy of a CAlarmDefinition;
    // any other alarm raises nothing.
    void RaiseForEntry(
        display::DisplayAlarm& alarm, const display::CDspBaseFormat& format, const display::CDspEntry& entry) override;
    void RaiseForAgent(display::DisplayAlarm& alarm, int displayId, const QString& title, std::uint32_t agent,
        const QString& agentName, const display::CDspBaseFormat& format, const display::RaisedEntries& entries,
        const std::vector<std::uint32_t>& counters) override;
    void RaiseForDisplay(display::DisplayAlarm& alarm, int displayId, const QString& title,
        const display::CDspBaseFormat& format, const display::RaisedEntries& entries,
        const std::vector<std::uint32_t>& counters) override;

    // The common step of the three: the repeat rules, then a raised alarm
    // for the queue. `entries` are the entries handed to the actions.
    void Raise(QStringList alarmText, QStringList entryText, QStringList alarmTabs, QStringList entryTabs,
        std::uint32_t key, const CAlarmDefinition& definition, const display::CDspBaseFormat& format,
        std::vector<RaisedEntry> entries, const QString& agentName);

    // --- completion (the main frame's "RegisteredMessage::Return") -------------
    // Unless a script asked to ignore the alarm: archive, event log,
    // logfile, sound and restore (each when the definition asks for it),
    // the outstanding record, the displays' refresh when a script asked for
    // it, then the indicators the alarm preferences show. The record goes in
    // every case, which releases its display window.
    void OnAlarmReturn(std::unique_ptr<CRaisedAlarm> raised);
    // Records a returned alarm: the first outstanding alarm of its key has
    // its raise time refreshed (code 2), or one record per entry (one
    // without an entry when it has none) is appended (code 0).
    void AddOutstanding(const CRaisedAlarm& raised);

    // The quick actions; each does nothing while its flag is clear.
    void ArchiveAlarm(const CAlarmDefinition& definition, const QStringList& entryText);
    void WriteEventLog(const CAlarmDefinition& definition, const QStringList& alarmTabs, const QStringList& entryTabs);
    void LogAlarm(const CAlarmDefinition& definition, const QStringList& alarmText, const QStringList& entryText);
    void PlaySound(const CAlarmDefinition& definition);
    void RestoreUserInterface(const CAlarmDefinition& definition);
    void RefreshDisplays(const CAlarmDefinition& definition);
    void HideAlarmIndicators();

    // --- the outstanding alarms (shell::CAlarmProcessor) -----------------------
    // Oldest first.
    const std::list<COutstandingAlarm>& GetOutstandingAlarms() const override { return m_outstanding; }
    qsizetype GetOutstandingCount() const override { return qsizetype(m_outstanding.size()); }
    void AddListener(QObject* window) override;
    void RemoveListener(QObject* window) override;
    // Posts the notice to every listener still there; their number.
    int NotifyListeners(int code) const;
    void ExpireAlarms() override;
    void CancelDisplayAlarms(quint32 displayId, bool autoCancelOnly) override;
    void GetDisplayAlarms(
        quint32 displayId, QList<quint32>& sequenceNumbers, QList<quint32>& raiseStamps) const override;
    void CancelAlarms(const QList<quint32>& sequenceNumbers, bool autoCancelOnly) override;
    // Whether the key is in the key map (raised, not cancelled since).
    bool IsKnownKey(std::uint32_t key) const { return m_keyTimes.contains(key); }

    // --- texts and keys (AlarmProcessorTexts.cpp) ------------------------------
    static void BuildAlarmSummary(const CAlarmDefinition& definition, bool tabs, QStringList& lines);
    // Empty without a format or an entry.
    static void BuildEntryDetails(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
        const display::CDspEntry* entry, bool tabs, bool keysOnly, QStringList& lines);
    static void BuildEntryDetails(const RaisedEntry& entry, bool tabs, bool keysOnly, QStringList& lines);
    static void BuildAlarmKeyText(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
        const display::CDspEntry* entry, QString& text);
    // The display title is the caption of the definition's window (empty
    // without one); the entry key is empty without a format or an entry.
    static void BuildEntryKey(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
        const display::CDspEntry* entry, QString& displayTitle, QString& entryKey);
    // The key columns' cells of the entry joined by ", "; empty without one.
    static QString BuildEntryKey(const RaisedEntry* entry);
    // The CRC-32 register over the key text's UTF-16LE bytes, without the
    // final inversion; 0xFFFFFFFF for the empty text.
    static quint32 AlarmKey(QStringView keyText);

private:
    // The key text of an entry alarm from its summary and its key columns'
    // details, both in text form.
    static QString EntryKeyText(const QStringList& summary, const QStringList& keyDetails);
    // Whether the repeat rules let the alarm out now (the key map and the
    // marker file as they say).
    bool passesRepeatRules(std::uint32_t key, const CAlarmDefinition& definition,
        std::chrono::steady_clock::time_point now, const QStringList& alarmText, const QStringList& entryText);
    // The first outstanding alarm of the key; null when there is none.
    COutstandingAlarm* firstOutstanding(std::uint32_t key);
    void removeOutstanding(std::list<COutstandingAlarm>::iterator record);
    AlarmActionSettings actionSettings(
        const CAlarmDefinition& definition, const std::vector<RaisedEntry>& entries, const QString& agentName) const;
    qint64 now() const;

    AlarmProcessorServices m_services;
    AlarmProcessorWindows* m_windows = nullptr;
    AlarmQueue* m_queue = nullptr;
    tools::EventLogSink* m_eventLog = nullptr;
    // Key to the time (steady clock) the repeat rules last let it through.
    QHash<std::uint32_t, std::chrono::steady_clock::time_point> m_keyTimes;
    QList<QPointer<QObject>> m_listeners;
    std::list<COutstandingAlarm> m_outstanding;
    QHash<std::uint32_t, std::list<COutstandingAlarm>::iterator> m_bySequence;
    // Key to its records' sequence numbers, in list order.
    QHash<std::uint32_t, QList<std::uint32_t>> m_byKey;
    std::uint32_t m_lastSequence = 0;
};

} // namespace tw::alarms

#pragma once
// The diagnostic log writer of the console.
//
// Entries are posted as "RegisteredMessage::LogEntry" messages to the
// receiver the shell sets (its main window's LogEntryReceiver). Until the log
// window is ready, every entry is appended to the start-up log file and kept
// in a queue; the queue is handed over once, in the order of writing, by
// FlushQueuedLogEntries or, at the latest, before the next entry written while
// ready, so entries never overtake one another. After SuppressCommsUi nothing
// is written, queued or posted any more.
//
// With a mirror file (MirrorTo) every entry is also appended there, in the
// start-up log's format, for as long as the program runs: the log of a
// console that nobody watches, such as one started offscreen by a script.
//
// Script traces go to the log window's Trace tab and, when switched on, to a
// daily diagnostic file (CDiagnosticFileName) through CTextFile, of mode
// 0600 (an older file of a wider mode is narrowed to it).
//
// All members are thread-safe. The receiver must outlive its registration:
// clear it (SetLogEntryReceiver(nullptr)) before destroying it.

#include "console/core/CritSec.h"
#include "console/core/DiagnosticFileName.h"
#include "console/core/LogEntry.h"
#include "console/core/StartupLogFile.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tw {

// Local time now; tests hand in a fixed clock.
using LogClock = std::function<QDateTime()>;

class CDiagnosticLog {
public:
    // startupLogFolder: folder of "StartupLogfile.txt" (empty: none).
    CDiagnosticLog(LogClock clock, QString startupLogFolder);
    CDiagnosticLog(const CDiagnosticLog&) = delete;
    CDiagnosticLog& operator=(const CDiagnosticLog&) = delete;

    // Builds an entry and posts or queues it (see above). `indents` is matched to `lines`.
    void WriteLogEntry(const QString& title, const QStringList& lines, const QList<std::uint32_t>& indents,
        int entryCode, int statusCode);

    // From now on every entry is also appended to the file (see above); the
    // first one empties it. An empty path stops the mirror.
    void MirrorTo(const QString& path);

    // The object entries are posted to; may be null (posts then fail and the entry is dropped).
    void SetLogEntryReceiver(QObject* receiver);
    void SetLogWindowReady(bool ready);
    bool IsLogWindowReady() const;
    // Shut-down has begun: from now on nothing is logged.
    void SuppressCommsUi();
    bool IsCommsUiSuppressed() const;

    // Posts every queued entry in order (entries whose post fails are
    // deleted) and empties the queue.
    void FlushQueuedLogEntries();
    // Deletes every queued entry.
    void DiscardQueuedLogEntries();

    // The four trace switches and the diagnostic file folder (trailing '/' removed).
    // Initially: receive and send to the window on, to the file off, no folder.
    void SetDiagnosticLogOptions(
        bool receiveToFile, bool receiveToWindow, bool sendToFile, bool sendToWindow, const QString& folder);
    // Today's diagnostic file; the first request of a day removes old files.
    QString GetDiagnosticLogFileName();

    // Traces a script sent to an agent (entry title ‹"name" - title›, Trace
    // tab, status 4) or a reply received (status 5), to the window and/or
    // the diagnostic file as the switches say.
    void LogScriptSent(const QString& name, const QString& title, const QStringList& lines);
    void LogScriptReceived(const QString& name, const QString& title, const QStringList& lines);

private:
    void logScript(bool sent, const QString& name, const QString& title, const QStringList& lines);
    void post(std::unique_ptr<CLogEntry> entry); // caller holds m_lock
    void flushLocked(); // caller holds m_lock

    const LogClock m_clock;
    std::atomic<bool> m_suppressed { false };

    mutable CCritSec m_lock;
    CStartupLogFile m_startupLog; // guarded by m_lock
    std::unique_ptr<CStartupLogFile> m_mirror; // guarded by m_lock
    std::vector<std::unique_ptr<CLogEntry>> m_queue; // guarded by m_lock
    QPointer<QObject> m_receiver; // guarded by m_lock
    bool m_ready = false; // guarded by m_lock

    CCritSec m_traceLock;
    bool m_receiveToFile = false; // guarded by m_traceLock
    bool m_receiveToWindow = true; // guarded by m_traceLock
    bool m_sendToFile = false; // guarded by m_traceLock
    bool m_sendToWindow = true; // guarded by m_traceLock
    CDiagnosticFileName m_diagnosticFile; // guarded by m_traceLock
};

} // namespace tw

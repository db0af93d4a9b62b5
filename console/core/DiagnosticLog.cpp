#include "console/core/DiagnosticLog.h"

#include "console/core/ScriptTrace.h"
#include "console/core/TextFile.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include "base/Sanitizers.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tw {

CDiagnosticLog::CDiagnosticLog(LogClock clock, QString startupLogFolder)
    : m_clock(std::move(clock))
    , m_startupLog(std::move(startupLogFolder))
{
}

void CDiagnosticLog::WriteLogEntry(
    const QString& title, const QStringList& lines, const QList<std::uint32_t>& indents, int entryCode, int statusCode)
{
    if (m_suppressed)
        return;
    auto entry = std::make_unique<CLogEntry>(entryCode, statusCode, title, lines, indents);

    // One lock for the file, the queue and the post, so that entries of
    // several threads neither interleave in the file nor overtake each other.
    CCritSecLock lock(m_lock);
    if (m_mirror)
        m_mirror->Append(*entry, m_clock());
    if (!m_ready) {
        m_startupLog.Append(*entry, m_clock());
        m_queue.push_back(std::move(entry));
        return;
    }
    flushLocked();
    post(std::move(entry));
}

void CDiagnosticLog::post(std::unique_ptr<CLogEntry> entry)
{
    // Without a receiver the post fails and the entry is dropped. Otherwise
    // postEvent owns the event from here on, delivered or not.
    if (!m_receiver)
        return;
    auto* event = new shell::RegisteredMessageEvent(
        shell::MessageRegistry::type(shell::RegisteredMessage::LogEntry), 0, 0, std::move(entry));
    // Any thread writes; Qt's queue orders the post before the delivery
    // (MessageMap::Dispatch) under a lock out of ThreadSanitizer's sight.
    HappensBefore(event);
    QCoreApplication::postEvent(m_receiver.data(), event);
}

void CDiagnosticLog::flushLocked()
{
    for (auto& entry : m_queue)
        post(std::move(entry));
    m_queue.clear();
}

void CDiagnosticLog::MirrorTo(const QString& path)
{
    CCritSecLock lock(m_lock);
    if (path.isEmpty()) {
        m_mirror.reset();
        return;
    }
    const QFileInfo file(path);
    // The user's own choice of place: a shared folder such as /tmp stays as it is.
    m_mirror
        = std::make_unique<CStartupLogFile>(file.absolutePath(), file.fileName(), CStartupLogFile::FolderUse::AsItIs);
}

void CDiagnosticLog::SetLogEntryReceiver(QObject* receiver)
{
    CCritSecLock lock(m_lock);
    m_receiver = receiver;
}

void CDiagnosticLog::SetLogWindowReady(bool ready)
{
    CCritSecLock lock(m_lock);
    m_ready = ready;
}

bool CDiagnosticLog::IsLogWindowReady() const
{
    CCritSecLock lock(m_lock);
    return m_ready;
}

void CDiagnosticLog::SuppressCommsUi()
{
    m_suppressed = true;
}

bool CDiagnosticLog::IsCommsUiSuppressed() const
{
    return m_suppressed;
}

void CDiagnosticLog::FlushQueuedLogEntries()
{
    CCritSecLock lock(m_lock);
    flushLocked();
}

void CDiagnosticLog::DiscardQueuedLogEntries()
{
    CCritSecLock lock(m_lock);
    m_queue.clear();
}

void CDiagnosticLog::SetDiagnosticLogOptions(
    bool receiveToFile, bool receiveToWindow, bool sendToFile, bool sendToWindow, const QString& folder)
{
    CCritSecLock lock(m_traceLock);
    m_receiveToFile = receiveToFile;
    m_receiveToWindow = receiveToWindow;
    m_sendToFile = sendToFile;
    m_sendToWindow = sendToWindow;
    m_diagnosticFile.SetFolder(folder);
}

QString CDiagnosticLog::GetDiagnosticLogFileName()
{
    CCritSecLock lock(m_traceLock);
    return m_diagnosticFile.GetFileName(m_clock().date());
}

void CDiagnosticLog::LogScriptSent(const QString& name, const QString& title, const QStringList& lines)
{
    logScript(true, name, title, lines);
}

void CDiagnosticLog::LogScriptReceived(const QString& name, const QString& title, const QStringList& lines)
{
    logScript(false, name, title, lines);
}

void CDiagnosticLog::logScript(bool sent, const QString& name, const QString& title, const QStringList& lines)
{
    const QString entryTitle = QStringLiteral("\"%1\" - %2").arg(name, title);
    bool toWindow;
    {
        // Held over the file write: traces of several threads append one after another.
        CCritSecLock lock(m_traceLock);
        toWindow = sent ? m_sendToWindow : m_receiveToWindow;
        if (sent ? m_sendToFile : m_receiveToFile) {
            const QDateTime now = m_clock();
            CTextFile file(m_diagnosticFile.GetFileName(now.date()));
            // The scripts and replies are the user's alone, as the other logs are.
            file.SetPrivate();
            // The heading is one line; the lines are the script as it was. A
            // trace that cannot be appended is lost: the log is where it would be told.
            (void)file.WriteEx(
                TraceFileBlock(sent, now.time(), ShownLogText(entryTitle), lines), kUtf8WithMark, false, true);
        }
    }
    if (toWindow) {
        WriteLogEntry(
            entryTitle, NumberTraceLines(lines), {}, kLogTrace, sent ? kStatusScriptSent : kStatusScriptReceived);
    }
}

} // namespace tw

#pragma once
// One entry of the diagnostic log: a title, an entry code naming the tab of
// the log window, a status code naming its icon, and lines, each with an
// indent level (0 is the top level; each further level nests under the
// nearest preceding line one level up). Entries travel as heap objects, as
// the record of "RegisteredMessage::LogEntry"; the last holder deletes them.

#include "console/messages/MessageRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw {

// Tabs of the log window; any other value means the General tab.
enum LogEntryCode : int {
    kLogGeneral = 0,
    kLogAlarms = 1,
    kLogErrors = 2,
    kLogTrace = 3,
};

// Icons of the log window, by their usual meaning.
enum LogStatusCode : int {
    kStatusInformation = 0,
    kStatusError = 1,
    kStatusTraceNote = 2,
    kStatusWarning = 3,
    kStatusScriptSent = 4,
    kStatusScriptReceived = 5,
    kStatusRegistration = 6,
    kStatusReady = 7,
};

class CLogEntry final : public shell::MessageRecord {
public:
    // `indents` is matched to `lines`: missing indents are 0, extra ones dropped.
    CLogEntry(int entryCode, int statusCode, QString title, QStringList lines, QList<std::uint32_t> indents);

    int GetEntryCode() const { return m_entryCode; }
    int GetStatusCode() const { return m_statusCode; }
    const QString& GetTitle() const { return m_title; }
    const QStringList& GetLines() const { return m_lines; }
    const QList<std::uint32_t>& GetIndents() const { return m_indents; }

private:
    int m_entryCode;
    int m_statusCode;
    QString m_title;
    QStringList m_lines;
    QList<std::uint32_t> m_indents;
};

} // namespace tw

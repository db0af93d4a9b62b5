#pragma once
// The console's logging calls. Each writes through the diagnostic log of the
// registered root (ServiceRoot.h), and does nothing while the root has none.
// They may be called from any thread.

#include "console/core/LogEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw {

class SessionAccountInfo;

void WriteLogEntry(
    const QString& title, const QStringList& lines, const QList<std::uint32_t>& indents, int entryCode, int statusCode);
// Every line at indent 0.
void LogLines(const QString& title, const QStringList& lines, int entryCode, int statusCode);
void LogLine(const QString& title, const QString& line, int entryCode, int statusCode);
void LogMessage(const QString& title, int entryCode, int statusCode);
// Labels and values as aligned two-column lines (FormatColumns).
void LogColumns(
    const QString& title, const QStringList& labels, const QStringList& values, int entryCode, int statusCode);
// Errors tab, error icon.
void LogError(const QString& title, const QString& line);
void LogError(const QString& title, const QStringList& lines);
// Errors tab, warning icon.
void LogErrorAlt(const QString& title, const QString& line);
void LogErrorAlt(const QString& title, const QStringList& lines);
// "Ready", General tab, status 7.
void LogReady();
// "Not available": "<part> is not part of this build." ("are" for a part
// named in the plural); what a request needed that the console lacks.
enum class PartNumber { Singular, Plural };
void LogNotPartOfBuild(const QString& part, PartNumber number = PartNumber::Singular);
// That line alone, for an entry of several lines.
QString NotPartOfBuildText(const QString& part, PartNumber number = PartNumber::Singular);
// "Account Information": "Profile: %s", the privilege lines (indent 1),
// "Tokens" and the token lines (indent 1).
void LogAccountInformation(const SessionAccountInfo& account);

void LogScriptSent(const QString& name, const QString& title, const QStringList& lines);
void LogScriptReceived(const QString& name, const QString& title, const QStringList& lines);

void FlushQueuedLogEntries();
void DiscardQueuedLogEntries();
void SetDiagnosticLogOptions(
    bool receiveToFile, bool receiveToWindow, bool sendToFile, bool sendToWindow, const QString& folder);
// Empty while the root has no log.
QString GetDiagnosticLogFileName();

} // namespace tw

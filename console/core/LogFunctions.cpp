/*
 * Forwards logging calls to the diagnostic log of the service root. The title-and-lines helpers
 * narrow down to WriteLogEntry, each filling in a tab, an icon or a line layout. Script, queue and
 * option calls go straight to the log's own methods. No state is kept here: the log is looked up
 * again on every call.
 */
#include "console/core/LogFunctions.h"

#include "console/core/ColumnLayout.h"
#include "console/core/DiagnosticLog.h"
#include "console/core/ServiceRoot.h"
#include "console/core/SessionAccountInfo.h"

namespace tw {
namespace {

CDiagnosticLog* rootLog()
{
    return serviceRoot().diagnosticLog;
}

} // namespace

void WriteLogEntry(
    const QString& title, const QStringList& lines, const QList<std::uint32_t>& indents, int entryCode, int statusCode)
{
    if (CDiagnosticLog* log = rootLog())
        log->WriteLogEntry(title, lines, indents, entryCode, statusCode);
}

void LogLines(const QString& title, const QStringList& lines, int entryCode, int statusCode)
{
    // An empty indent list is enough, since CLogEntry fills missing indents with 0.
    WriteLogEntry(title, lines, {}, entryCode, statusCode);
}

void LogLine(const QString& title, const QString& line, int entryCode, int statusCode)
{
    // The braces make a list of exactly one line, so an empty `line` still counts as a line;
    // LogMessage passes none.
    LogLines(title, { line }, entryCode, statusCode);
}

void LogMessage(const QString& title, int entryCode, int statusCode)
{
    LogLines(title, {}, entryCode, statusCode);
}

void LogColumns(
    const QString& title, const QStringList& labels, const QStringList& values, int entryCode, int statusCode)
{
    LogLines(title, FormatColumns(labels, values), entryCode, statusCode);
}

void LogError(const QString& title, const QString& line)
{
    LogLine(title, line, kLogErrors, kStatusError);
}

void LogError(const QString& title, const QStringList& lines)
{
    LogLines(title, lines, kLogErrors, kStatusError);
}

void LogErrorAlt(const QString& title, const QString& line)
{
    LogLine(title, line, kLogErrors, kStatusWarning);
}

void LogErrorAlt(const QString& title, const QStringList& lines)
{
    LogLines(title, lines, kLogErrors, kStatusWarning);
}

QString NotPartOfBuildText(const QString& part, PartNumber number)
{
    // The verb is the only part that varies: "Reports" with Plural gives "Reports are not part of
    // this build."
    return part + (number == PartNumber::Plural ? QStringLiteral(" are") : QStringLiteral(" is"))
        + QStringLiteral(" not part of this build.");
}

void LogNotPartOfBuild(const QString& part, PartNumber number)
{
    // The codes 0 and 1 are kLogGeneral and kStatusError, so this entry has the error icon but
    // stays out of the Errors tab.
    LogLines(QStringLiteral("Not available"), { NotPartOfBuildText(part, number) }, 0, 1);
}

void LogReady()
{
    LogMessage(QStringLiteral("Ready"), kLogGeneral, kStatusReady);
}

void LogAccountInformation(const SessionAccountInfo& account)
{
    QStringList lines { QStringLiteral("Profile: %1").arg(account.GetProfileName()) };
    // Lines and indents must grow in step, because an indent belongs to the line at the same
    // index. Two privilege lines and one token line give the indents 0, 1, 1, 0, 1.
    QList<std::uint32_t> indents { 0 };
    for (const QString& line : account.DescribePrivileges()) {
        lines.append(line);
        indents.append(1);
    }
    lines.append(QStringLiteral("Tokens"));
    indents.append(0);
    for (const QString& line : account.DumpTokens()) {
        lines.append(line);
        indents.append(1);
    }
    WriteLogEntry(QStringLiteral("Account Information"), lines, indents, kLogGeneral, kStatusInformation);
}

void LogScriptSent(const QString& name, const QString& title, const QStringList& lines)
{
    // No tab or icon is chosen here; the log is only told the direction, for which
    // SetDiagnosticLogOptions has separate file and window switches.
    if (CDiagnosticLog* log = rootLog())
        log->LogScriptSent(name, title, lines);
}

void LogScriptReceived(const QString& name, const QString& title, const QStringList& lines)
{
    if (CDiagnosticLog* log = rootLog())
        log->LogScriptReceived(name, title, lines);
}

void FlushQueuedLogEntries()
{
    if (CDiagnosticLog* log = rootLog())
        log->FlushQueuedLogEntries();
}

void DiscardQueuedLogEntries()
{
    if (CDiagnosticLog* log = rootLog())
        log->DiscardQueuedLogEntries();
}

void SetDiagnosticLogOptions(
    bool receiveToFile, bool receiveToWindow, bool sendToFile, bool sendToWindow, const QString& folder)
{
    // Options given while the root has no log are dropped, not remembered, so the log has to be
    // registered first.
    if (CDiagnosticLog* log = rootLog())
        log->SetDiagnosticLogOptions(receiveToFile, receiveToWindow, sendToFile, sendToWindow, folder);
}

QString GetDiagnosticLogFileName()
{
    CDiagnosticLog* log = rootLog();
    return log ? log->GetDiagnosticLogFileName() : QString();
}

} // namespace tw

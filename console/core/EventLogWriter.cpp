/*
 * Registers an event source in the machine registry and sends entries to the sink. Registration
 * collects report lines step by step and logs them as one entry at the end, whatever the outcome.
 * The reporting methods narrow down to ReportLines, which applies the limits on strings and makes
 * the only call to the sink's Write. A failed write goes to the diagnostic log and comes back as
 * false.
 */
#include "console/core/EventLogWriter.h"

#include "console/core/LogFunctions.h"
#include "console/core/WholeCharacters.h"

#include "common/net/LastError.h"
#include "platform/registry/Registry.h"

namespace tw::tools {
namespace {

const QString kKeyLine = QStringLiteral("        Key ......: %1");
const QString kSubKeyLine = QStringLiteral("        SubKey ...: %1");

// A number the registration writes after the message file.
struct NumberStep {
    const char* heading;
    const char* valueName;
    std::uint32_t value;
    const char* failure;
};

// Returns true when the step failed, so callers can leave at once. It then adds the failure line,
// the system's text for the status code and a blank line to the report; on success the report
// stays as it was.
bool failed(const Status& status, const QString& failure, QStringList& report)
{
    if (status)
        return false;
    report << failure << QString::fromStdString(text::CLastError(std::uint32_t(status.code())).GetText()) << QString();
    return true;
}

} // namespace

CEventLogWriter::CEventLogWriter(EventLogSink& sink)
    : m_sink(sink)
{
}

void CEventLogWriter::AddEventSources(const registry::Registry& machine, const QString& programFolder)
{
    const QString source = m_sink.SourceName();
    const QString log = QString::fromLatin1(kLogName);
    QStringList report;
    // Each name serves both as the registry value and as the stem of the DLL's file name. The
    // result is not used here, since the report already holds any failure.
    for (const char* valueName : { "EventMessageFile", "CategoryMessageFile" }) {
        const QString name = QString::fromLatin1(valueName);
        AddEventSource(machine, log, source, programFolder + name + QStringLiteral(".dll"), name, report);
    }
    LogLines(QStringLiteral("Adding Event Sources"), report, kLogGeneral, kStatusInformation);
}

bool CEventLogWriter::AddEventSource(const registry::Registry& machine, const QString& log, const QString& source,
    const QString& path, const QString& valueName, QStringList& report)
{
    // Both arguments are filled in by one arg() call, so a "%1" or "%2" inside the log name is not
    // replaced in turn.
    const QString keyPath = QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\EventLog\\%1\\%2").arg(log, source);
    const std::string key = keyPath.toStdString();
    report << QStringLiteral("Registering Source...") << QStringLiteral("    Key ......: HKEY_LOCAL_MACHINE")
           << QStringLiteral("    SubKey ...: %1").arg(keyPath) << QString();
    if (failed(machine.createKey(key), QStringLiteral("Error: Could not create the registry key(s) -"), report))
        return false;

    report << QStringLiteral("    Registering File...") << kKeyLine.arg(keyPath) << kSubKeyLine.arg(valueName)
           << QStringLiteral("        Value ....: %1").arg(path) << QString();
    // The value is built as a plain string and then retyped, so that it is stored as an expandable
    // string.
    registry::RegistryValue file = registry::RegistryValue::string(valueName.toStdString(), path.toStdString());
    file.type = registry::ValueType::ExpandString;
    if (failed(machine.setValue(key, file), QStringLiteral("Error: Could not set the message file -"), report))
        return false;

    // These numbers belong to the source, not to one message file, so registering the second file
    // writes the same two values again.
    const NumberStep steps[] = {
        { "    Registering Supported Types (All) ...", "TypesSupported", kTypesSupported,
            "Error: Could not set the supported types -" },
        { "    Registering Category Count...", "CategoryCount", kCategoryCount,
            "Error: Could not set the Category Count -" },
    };
    for (const NumberStep& step : steps) {
        // The report shows the number as eight upper-case hex digits: a category count of 10
        // appears as 0000000A.
        report << QString::fromLatin1(step.heading) << kKeyLine.arg(keyPath)
               << kSubKeyLine.arg(QString::fromLatin1(step.valueName))
               << QStringLiteral("        Value ....: %1")
                      .arg(QString::number(step.value, 16).toUpper().rightJustified(8, u'0'))
               << QString();
        if (failed(machine.setDword(key, step.valueName, step.value), QString::fromLatin1(step.failure), report))
            return false;
    }
    report << QStringLiteral("Completed OK") << QString();
    return true;
}

bool CEventLogWriter::Report(EventType type, std::uint16_t category, std::uint32_t eventId, const QString& text)
{
    return ReportLines(type, category, eventId, QStringList { text });
}

bool CEventLogWriter::ReportLines(
    EventType type, std::uint16_t category, std::uint32_t eventId, const QStringList& lines)
{
    // Strings past the limit are dropped without a log line. mid() makes a new list, so the cuts
    // below leave the caller's lines alone.
    EventEntry entry { type, category, eventId, lines.mid(0, kMaxStrings) };
    // A string of 16383 units stays whole; one of 16384 is cut to at most 16380 units plus three
    // dots, which is 16383 again.
    for (QString& line : entry.strings)
        if (line.size() > kMaxStringLength)
            line = LeftWholeCharacters(line, kCutLength) + QStringLiteral("...");
    const Status written = m_sink.Write(entry);
    if (written)
        return true;
    LogLine(QStringLiteral("Reporting Event"), QString::fromStdString(written.message()), kLogErrors, kStatusError);
    return false;
}

bool CEventLogWriter::ReportJoined(std::int32_t level, const QStringList& lines)
{
    const EventType type = level == 1 ? EventType::Warning : level == 2 ? EventType::Error : EventType::Information;
    QString text;
    // Lines "a" and "b" become "\r\n\ta\r\n\tb". They count as one insertion string, so the length
    // limit applies to the whole alarm text.
    for (const QString& line : lines)
        text += QStringLiteral("\r\n\t") + line;
    return Report(type, kAlarmCategory, kAlarmEvent, text);
}

} // namespace tw::tools

/*
 * Keeps one entry per agent and rewrites it in place. NewData empties and refills the whole entry
 * from a machine information reply, then passes it on to the history, the chart and the alarm
 * check; UpdateStatus only overwrites the agent name, operating system and host connection. Either
 * may come first for an agent, as both create the entry when FindAgentEntry has none.
 */
#include "console/display/CDspMachinesFormat.h"

#include "console/agentlinks/CommsStatus.h"
#include "console/agentlinks/MachineInfoReply.h"
#include "console/display/DisplayAlarmRules.h"
#include "console/display/DspTimeTexts.h"

namespace tw::display {
namespace cdsp_machines_format {

enum Cell {
    kAgent = 0,
    kComputer = 1,
    kHostConnection = 2,
    kOperatingSystem = 3,
    kHardware = 4,
    kLocalTime = 5,
    kElapsed = 7,
    kVersion = 8,
    kBuildDate = 9,
    kTimeZone = 10,
    kTracing = 11,
    kDescription = 13,
    kConfiguration = 14,
    kElapsedHistory = 15,
};

QString withoutTrailingSpace(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace cdsp_machines_format

CDspMachinesFormat::CDspMachinesFormat(AgentDescription description)
    : m_description(std::move(description))
{
    SetFixedColumns(MachinesColumnTable());
    SetHistory(true);
}

void CDspMachinesFormat::NewData(const DspReplyContext& context, const connections::CMachineInfoReply* reply)
{
    using namespace cdsp_machines_format;
    m_treeData.clear();
    if (reply == nullptr || reply->connection >= std::uint32_t(std::max(context.agentCount, 0))) {
        EndReply(context, 0, false);
        return;
    }
    const std::uint32_t agent = reply->connection;
    CDspEntry* entry = FindAgentEntry(agent);
    const bool added = entry == nullptr;
    if (added) {
        entry = NewEntry(agent);
    } else {
        // Clears what the last reply or status wrote, so no old cell text survives into this one;
        // the number of cells stays the same.
        entry->ResetCells(entry->GetCellCount());
        entry->SetAgent(agent);
    }

    QString localTime;
    QString elapsed;
    QString host;
    QString tracing;
    // 2 s and 345 ms give 2345. An error reply counts as 0 with an empty text, so the cell then
    // has a number but no text.
    const std::uint32_t elapsedMs = reply->error ? 0 : reply->elapsedSeconds * 1000 + reply->elapsedMilliseconds;
    if (!reply->error) {
        const auto& t = reply->types;
        if (t[0] != 0)
            localTime = LocalDateTimeText(t[0], t[1], t[2], t[3], t[4], t[5]);
        elapsed = QString::number(elapsedMs);
        // Counts of 3 and 10 with socket 5 read "3 (max = 10), Host socket = 5"; a second count of
        // 0 leaves the maximum out.
        host = reply->count2 != 0
            ? QString::asprintf("%u (max = %u), Host socket = %d", reply->count1, reply->count2, int(reply->count3))
            : QString::asprintf("%u, Host socket = %d", reply->count1, int(reply->count3));
        tracing = reply->count1 != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    entry->SetCellText(kAgent, context.agentName);
    // Calling an empty std::function would throw, so a display built without a description source
    // gets an empty text.
    entry->SetCellText(kDescription, m_description ? m_description(context.agentName) : QString());
    entry->SetCellText(kHostConnection, host);
    entry->SetCellText(kTracing, tracing);
    entry->SetCellNumberAndText(kElapsed, elapsedMs, elapsed);
    entry->SetCellNumberAndText(kElapsedHistory, elapsedMs, elapsed);
    entry->SetCellText(kComputer, reply->computer);
    entry->SetCellText(kConfiguration, reply->systemInfo[3]);
    entry->SetCellText(kOperatingSystem, withoutTrailingSpace(reply->systemInfo[0]));
    entry->SetCellText(kHardware, reply->systemInfo[1]);
    entry->SetCellText(kBuildDate, reply->buildDate);
    entry->SetCellText(kVersion, reply->systemInfo[2]);
    entry->SetCellText(kLocalTime, localTime);
    entry->SetCellText(kTimeZone, reply->timeZone);

    // The list is indexed by cell number, hence its 16 places, of which just the agent and the
    // elapsed time are filled.
    QStringList values(kElapsedHistory + 1);
    values[kAgent] = context.agentName;
    values[kElapsedHistory] = elapsed;
    RecordHistory(values, *entry, agent);

    NotifyChart(entry, false);
    // A hidden machine stays among the entries, without a row.
    if (entry->CheckFilter(GetFilter()) && context.alarm != nullptr && context.raiser != nullptr)
        CheckEntryAlarm(*this, *entry, *context.alarm, *context.raiser);
    // A reused entry is already in the list; only a new one is added, after its cells are filled.
    if (added)
        AddEntry(entry);
    EndReply(context, agent, true);
}

void CDspMachinesFormat::UpdateStatus(
    const QString& agentName, std::uint32_t agent, const connections::CCommsStatus& status)
{
    using namespace cdsp_machines_format;
    CDspEntry* entry = FindAgentEntry(agent);
    if (entry == nullptr) {
        entry = NewEntry(agent);
        // No filter is run on this path, so the new entry is set visible by hand.
        entry->SetHidden(false);
        AddEntry(entry);
    }
    entry->SetCellText(kAgent, agentName);
    entry->SetCellText(kOperatingSystem, status.text);
    entry->SetCellText(kHostConnection, QStringLiteral("Host socket = %1").arg(status.socket));
    RebuildIndex();
}

} // namespace tw::display

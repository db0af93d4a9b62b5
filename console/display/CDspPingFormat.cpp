/*
 * Replaces an agent's entry with the result of its latest echo test and tracks how long ago an
 * echo last came back. SetAgentCount has to run before the first reply, as NewData refuses an
 * agent without a slot in m_lastReply. Within NewData that slot moves forward only when a test got
 * at least one echo, so the Last Reply cell grows through a run of failed tests.
 */
#include "console/display/CDspPingFormat.h"

#include "common/text/NumberText.h"
#include "console/agentlinks/PingReply.h"
#include "console/base/Clock.h"
#include "console/tools/PingSettings.h"

namespace tw::display {
namespace cdsp_ping_format {

enum Cell {
    kAgent = 0,
    kHost = 1,
    kAddress = 2,
    kMinimum = 3,
    kMaximum = 4,
    kAverage = 5,
    kErrors = 6,
    kStatus = 7,
    kTimeouts = 8,
    kLastReply = 9,
    kDescription = 10,
    kAverageHistory = 11,
};

// The low byte is red, so pure red is 0x0000FF.
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kWhite = 0xFFFFFF;

QString statusText(const connections::CPingReply& reply)
{
    if (reply.received == reply.requests)
        return QStringLiteral("OK");
    // Here all the missing echoes timed out: 3 of 4 received with 1 timeout reads "OK (1/4
    // timeouts)".
    if (reply.received > 0 && reply.received + reply.timeOuts == reply.requests)
        return QStringLiteral("OK (%1/%2 timeouts)").arg(reply.timeOuts).arg(reply.requests);
    // Some echoes are missing for another reason: with 2 of 4 received and 1 timeout, the error
    // text is added if there is one.
    if (reply.received > 0)
        return reply.errorText.isEmpty() ? QStringLiteral("OK") : QStringLiteral("OK + Error: ") + reply.errorText;
    return QStringLiteral("Error: ") + reply.errorText;
}

} // namespace cdsp_ping_format

CDspPingFormat::CDspPingFormat(const Clock& clock, const tools::CPingSettings& settings)
    : m_clock(clock)
    , m_settings(settings)
{
    SetFixedColumns(PingColumnTable());
    SetHistory(true);
}

void CDspPingFormat::SetAgentCount(int count)
{
    m_lastReply.assign(std::size_t(std::max(count, 0)), m_clock.steadyNow());
}

void CDspPingFormat::NewData(const DspReplyContext& context, const connections::CPingReply* reply)
{
    using namespace cdsp_ping_format;
    m_treeData.clear();
    const std::uint32_t agent = reply != nullptr ? reply->context : 0;
    // The last bound guards the indexing of m_lastReply below, whose size is set apart from the
    // context's agent count.
    if (reply == nullptr || agent >= std::uint32_t(std::max(context.agentCount, 0)) || agent >= m_lastReply.size()) {
        EndReply(context, 0, false);
        return;
    }
    // Removed before the error test, so an error reply leaves no old result on show.
    RemoveAgentEntries(agent);
    MarkAgentHistory(agent, 0);
    if (reply->error) {
        EndReply(context, agent, false);
        return;
    }
    CDspEntry* entry = NewEntry(agent);
    const std::chrono::steady_clock::time_point now = m_clock.steadyNow();
    // Set before the difference is taken, so a test with an echo shows 0 seconds.
    if (reply->received > 0)
        m_lastReply[agent] = now;
    // Taken from the steady clock, so a change of the system time does not disturb it.
    const auto sinceReply = std::uint32_t(std::clamp<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(now - m_lastReply[agent]).count(), 0, 0xFFFFFFFF));
    const QString average = QString::number(reply->averageTime) + QStringLiteral(" ms");
    const QString status = statusText(*reply);
    if (reply->received == 0 && m_settings.highlight) {
        entry->SetBackColour(kRed);
        entry->SetTextColour(kWhite);
    }
    entry->SetCellNumberAndText(kAverage, reply->averageTime, average);
    entry->SetCellNumberAndText(kAverageHistory, reply->averageTime, average);
    entry->SetCellNumberAndText(
        kMaximum, reply->maximumTime, QString::number(reply->maximumTime) + QStringLiteral(" ms"));
    entry->SetCellNumberAndText(
        kMinimum, reply->minimumTime, QString::number(reply->minimumTime) + QStringLiteral(" ms"));
    entry->SetCellText(kAgent, context.agentName);
    entry->SetCellText(kDescription, reply->description);
    entry->SetCellNumberAndText(kErrors, reply->lost, QString::number(reply->lost));
    entry->SetCellText(kHost, reply->target);
    entry->SetCellText(kAddress, reply->dottedAddress);
    entry->SetCellNumberAndText(kLastReply, sinceReply, QString::fromStdString(text::FormatNumber(sinceReply)));
    entry->SetCellText(kStatus, status);
    entry->SetCellNumberAndText(kTimeouts, reply->timeOuts, QString::number(reply->timeOuts));

    QStringList values(kAverageHistory + 1);
    values[kAgent] = context.agentName;
    values[kAverageHistory] = average;
    // This runs before the filter, which may drop the entry it reads.
    RecordHistory(values, *entry, agent);
    KeepIfShown(entry, context, false);
    EndReply(context, agent, false);
}

} // namespace tw::display

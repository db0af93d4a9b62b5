/*
 * Holds the reports in maps that share the session number as key, with a separate list per group
 * for the summary order. Saving fills the maps in steps, each under its own lock: a keeper, a
 * time, then the lines with their summary. Readers put the stored lines and the time together on
 * demand, and removal clears a session from all of them.
 */
#include "authserver/StatusReportStore.h"

#include <algorithm>

namespace tw::authserver {

namespace {

// Sixteen neighbouring numbers share a group: 1 to 15 fall in group 0, 16 to 31 in group 1, and
// 272 is back in group 0, as 272 >> 4 is 17.
std::size_t groupOf(std::uint32_t session)
{
    return (session >> 4) % 17;
}

bool isSummaryLine(const std::string& line)
{
    return line.compare(0, 2, "10") == 0;
}

} // namespace

StatusReportStore::StatusReportStore(Clock clock)
    : m_clock(std::move(clock))
{
}

std::uint32_t StatusReportStore::NewSessionId()
{
    return ++m_lastSession;
}

void StatusReportStore::OpenSession(std::uint32_t session, std::uint32_t connection)
{
    std::lock_guard lock(m_mutex);
    m_keepers.insert_or_assign(session, connection);
}

// Unlike OpenSession, leaves an existing keeper in place.
void StatusReportStore::KeepSession(std::uint32_t session, std::uint32_t connection)
{
    std::lock_guard lock(m_mutex);
    m_keepers.try_emplace(session, connection);
}

void StatusReportStore::SetReportTime(std::uint32_t session)
{
    const std::time_t now = m_clock();
    std::lock_guard lock(m_mutex);
    m_times[session] = now;
}

void StatusReportStore::SaveReport(std::uint32_t session, const std::vector<std::string>& lines)
{
    const auto summaryEnd = std::find_if_not(lines.begin(), lines.end(), isSummaryLine);
    std::lock_guard lock(m_mutex);
    m_reports[session] = lines;
    const bool added
        = m_summaries.insert_or_assign(session, std::vector<std::string>(lines.begin(), summaryEnd)).second;
    // A session enters the order list only with its first summary, so saving again neither
    // duplicates nor moves it.
    if (added)
        m_summaryOrder[groupOf(session)].push_front(session);
}

std::string StatusReportStore::timeLine(std::uint32_t session) const
{
    const auto found = m_times.find(session);
    // A session without a recorded time gets 0, the start of the epoch in local time.
    const std::time_t time = found == m_times.end() ? 0 : found->second;
    std::tm local {};
    localtime_r(&time, &local);
    char text[64];
    std::strftime(text, sizeof text, "110 %Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::vector<std::string> StatusReportStore::GetSummary() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    for (const auto& group : m_summaryOrder) {
        for (const std::uint32_t session : group) {
            lines.push_back("100 " + std::to_string(session));
            const std::vector<std::string>& summary = m_summaries.at(session);
            lines.insert(lines.end(), summary.begin(), summary.end());
            lines.push_back(timeLine(session));
            lines.push_back("@");
        }
    }
    return lines;
}

std::vector<std::string> StatusReportStore::GetReport(std::uint32_t session) const
{
    std::lock_guard lock(m_mutex);
    // The time decides whether a session counts as saved. One with a time but no stored lines
    // yields just its "110" line.
    if (!m_times.contains(session))
        return {};
    std::vector<std::string> lines;
    if (const auto found = m_reports.find(session); found != m_reports.end())
        lines = found->second;
    lines.push_back(timeLine(session));
    return lines;
}

void StatusReportStore::RemoveSession(std::uint32_t session)
{
    std::lock_guard lock(m_mutex);
    removeSession(session);
}

void StatusReportStore::RemoveConnection(std::uint32_t connection)
{
    std::lock_guard lock(m_mutex);
    // Sessions are collected first because removeSession erases from m_keepers, which would
    // invalidate the iterator of the loop above.
    std::vector<std::uint32_t> kept;
    for (const auto& [session, keeper] : m_keepers)
        if (keeper == connection)
            kept.push_back(session);
    for (const std::uint32_t session : kept)
        removeSession(session);
}

void StatusReportStore::removeSession(std::uint32_t session)
{
    m_keepers.erase(session);
    m_reports.erase(session);
    m_times.erase(session);
    // Keeps order lists and summaries in step; GetSummary's at() throws for a listed session
    // without a summary.
    if (m_summaries.erase(session) > 0)
        std::erase(m_summaryOrder[groupOf(session)], session);
}

StatusReportStore& GetStatusReportStore()
{
    static StatusReportStore store;
    return store;
}

} // namespace tw::authserver

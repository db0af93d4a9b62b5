#pragma once
// StatusReportStore: status reports of the consoles, process-wide and in
// memory only. A console opens a session (a new number), saves its report
// under it, and any console reads a summary of all reports or one report.
// A session's report disappears when the connection that keeps it ends: the
// one that opened it last, or else the first one that saved under it.
//
// A report is a list of lines; its summary is the run of lines at its start
// whose first two characters are "10". Summary order: sessions grouped by
// (number >> 4) % 17 in ascending group order, and within a group the session
// saved first most recently comes first.
//
// Thread safety: every operation holds the store's own lock, so connections
// that end outside the request lock may drop their sessions at any time.

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tw::authserver {

class StatusReportStore {
public:
    using Clock = std::function<std::time_t()>;

    explicit StatusReportStore(Clock clock = [] { return std::time(nullptr); });

    // The next session number; the first is 1.
    std::uint32_t NewSessionId();
    // The connection's end removes the session: always for the connection
    // that opens it, for a saving one only while no connection keeps it.
    void OpenSession(std::uint32_t session, std::uint32_t connection);
    void KeepSession(std::uint32_t session, std::uint32_t connection);
    // Records now as the time of the session's last save.
    void SetReportTime(std::uint32_t session);
    // Stores a non-empty report and its summary.
    void SaveReport(std::uint32_t session, const std::vector<std::string>& lines);
    // For each stored report: "100 <number>", its summary lines,
    // "110 <local time of the last save>", "@".
    std::vector<std::string> GetSummary() const;
    // The stored lines of a session and its "110" time line; nothing for a
    // session that was never saved.
    std::vector<std::string> GetReport(std::uint32_t session) const;
    void RemoveSession(std::uint32_t session);
    // Removes every session the connection keeps.
    void RemoveConnection(std::uint32_t connection);

private:
    static constexpr std::size_t kGroups = 17;

    std::string timeLine(std::uint32_t session) const; // caller holds m_mutex
    void removeSession(std::uint32_t session); // caller holds m_mutex

    Clock m_clock;
    std::atomic<std::uint32_t> m_lastSession { 0 };
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, std::vector<std::string>> m_reports; // guarded by m_mutex
    std::map<std::uint32_t, std::vector<std::string>> m_summaries; // guarded by m_mutex
    std::map<std::uint32_t, std::time_t> m_times; // guarded by m_mutex
    std::map<std::uint32_t, std::uint32_t> m_keepers; // connection of each session, guarded by m_mutex
    std::array<std::deque<std::uint32_t>, kGroups> m_summaryOrder; // guarded by m_mutex
};

// The process-wide store.
StatusReportStore& GetStatusReportStore();

} // namespace tw::authserver

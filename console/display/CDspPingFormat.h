#pragma once
// CDspPingFormat: the built-in Ping display. Each echo test of an agent's
// address replaces that agent's entry. Columns (cells): Agent (0),
// Description (10), IP Address (2), Last Reply (s) (9, seconds since an
// echo last came back), Host (1), Minimum (3), Maximum (4) and Average (5)
// in ms, Average History (ms) (11, a line plotter), Errors (6), Timeouts
// (8), Status (7). Without any echo the status reads "Error: " and the
// test's error, in white on red while the ping settings highlight it. An
// error record, and a reply of an agent the last-reply times do not have,
// leave the agent without rows.
//
// UI thread only; the caller holds the cell-pool lock.

#include "console/display/DspBaseFormat.h"
#include "console/display/DspReplyContext.h"

#include <chrono>
#include <vector>

namespace tw {
class Clock;
}
namespace tw::connections {
class CPingReply;
}
namespace tw::tools {
struct CPingSettings;
}

namespace tw::display {

class CDspPingFormat final : public CDspBaseFormat {
public:
    // Both must outlive the format.
    CDspPingFormat(const Clock& clock, const tools::CPingSettings& settings);

    // One agent's echo test (the record's context is its index among the
    // view's agents); without a reply only the index is rebuilt.
    void NewData(const DspReplyContext& context, const connections::CPingReply* reply);
    // Every agent's last reply counts from now.
    void SetAgentCount(int count);

private:
    const Clock& m_clock;
    const tools::CPingSettings& m_settings;
    std::vector<std::chrono::steady_clock::time_point> m_lastReply; // one per agent, on the steady clock
};

} // namespace tw::display

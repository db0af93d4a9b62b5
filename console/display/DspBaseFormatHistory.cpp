// The value history of a display format's line-plotter columns: one ring per
// entry key and column, reused from reply to reply while the key stays.

#include "console/display/DspBaseFormat.h"

#include "console/display/DspReplyText.h"

namespace tw::display {
namespace dsp_base_format_history {

constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
constexpr int kNewest = 0;
constexpr int kCount = 1;
constexpr int kAgent = 2;
constexpr int kUpdated = 3;
constexpr int kFirstValue = 4;

} // namespace dsp_base_format_history

QString CDspBaseFormat::HistoryKey(const QStringList& values) const
{
    QStringList parts(GetColumnCount());
    for (const CDspColumn& column : m_columns) {
        const int id = column.GetId();
        if (column.IsKey() != 0 && id >= 0 && id < parts.size() && id < values.size())
            parts[id] = values[id];
    }
    return parts.join(u';');
}

void CDspBaseFormat::RecordHistory(const QStringList& values, CDspEntry& entry, std::uint32_t agent)
{
    using namespace dsp_base_format_history;
    if (!m_bHistory)
        return;
    const QString key = HistoryKey(values);
    for (const CDspColumn& column : m_columns) {
        if (column.GetCellControl() != kCellControlLinePlotter)
            continue;
        std::unique_ptr<CHistoryRing>& ring = m_history[key + u' ' + column.GetCodeText()];
        if (!ring) {
            ring = std::make_unique<CHistoryRing>(kHistoryWords, 0);
            (*ring)[kNewest] = kEmpty;
        }
        CHistoryRing& words = *ring;
        words[kAgent] = agent;
        const int cell = column.GetCellIndex();
        entry.SetCellHistory(cell, ring.get());
        const QStringView text = cell >= 0 && cell < values.size() ? QStringView(values[cell]) : QStringView();
        const std::uint32_t newest = (words[kNewest] + 1) % kHistoryValues;
        words[kNewest] = newest;
        words[kUpdated] = 1;
        words[kFirstValue + int(newest)] = std::uint32_t(ReadDecimal(text));
        words[kCount] += 1;
    }
}

void CDspBaseFormat::MarkAgentHistory(std::uint32_t agent, std::uint32_t flag)
{
    using namespace dsp_base_format_history;
    for (auto& [key, ring] : m_history)
        if ((*ring)[kAgent] == agent)
            (*ring)[kUpdated] = flag;
}

void CDspBaseFormat::PurgeAgentHistory(std::uint32_t agent, std::uint32_t flag)
{
    using namespace dsp_base_format_history;
    // Only rings no entry of the agent's reply recorded into go, so no shown
    // cell points at one of them.
    std::erase_if(m_history, [&](const auto& item) {
        const CHistoryRing& ring = *item.second;
        return ring[kAgent] == agent && ring[kUpdated] == flag;
    });
}

} // namespace tw::display

// The chart feed of a display format: the rows a chart follows, and after
// every reply one update with their new values.

#include "console/display/DspBaseFormat.h"

#include "console/display/CDspChartUpdate.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace tw::display {
namespace dsp_base_format_chart {

constexpr qsizetype kMaxSeries = 25;

} // namespace dsp_base_format_chart

// Entries with the same texts in these columns share one key, which is how CollectSelectedRows,
// NotifyChart and the stored chart keys recognise a row after its entry has been replaced.
QString CDspBaseFormat::GetChartKey(const CDspEntry& entry) const
{
    QStringList parts;
    for (const CDspColumn& column : m_columns) {
        if (column.IsKey() == 0 || column.GetTitle().isEmpty() || column.GetId() < 0)
            continue;
        // The list grows only to the highest key id, and unused ids stay as empty parts: ids 0 and
        // 2 with texts A and B give "A;;B". HistoryKey pads to the column count instead, so the
        // two kinds of key are not interchangeable.
        if (parts.size() <= column.GetId())
            parts.resize(column.GetId() + 1);
        parts[column.GetId()] = entry.GetCellText(column.GetCellIndex()).toString();
    }
    return parts.join(u';');
}

void CDspBaseFormat::CollectSelectedRows(const QList<int>& selectedGridRows, int gridRowCount, CChartDataSet& set)
{
    set.Clear();
    m_chartKeys.clear();
    m_chartQueue.clear();
    QList<int> rows;
    if (set.IsAllRows()) {
        for (int row = 1; row <= gridRowCount && rows.size() < dsp_base_format_chart::kMaxSeries; ++row)
            rows.append(row);
    } else {
        // QList::first needs a count no larger than the list, hence the minimum.
        rows = selectedGridRows.first(std::min(selectedGridRows.size(), dsp_base_format_chart::kMaxSeries));
    }
    std::uint32_t series = 0;
    for (const int row : rows) {
        // Grid row 1 is displayed row 0. A row without an entry uses up no series number, so the
        // numbers stay consecutive.
        const CDspEntry* entry = GetRowEntry(row - 1);
        if (entry == nullptr)
            continue;
        // If two rows have the same key, the later number replaces the earlier one in the map.
        m_chartKeys.insert(GetChartKey(*entry), series++);
        for (const CDspColumn& column : m_columns)
            if (!column.GetTitle().isEmpty())
                set.AddValue(column.GetTitle(), entry->GetCellText(column.GetCellIndex()).toString());
    }
    m_chartDataSet = set;
}

// The queue holds plain pointers and the texts are read only at the flush, so a queued entry must
// stay alive, with its cells unchanged, until then.
void CDspBaseFormat::NotifyChart(CDspEntry* entry, bool flush)
{
    if (m_chartWindow.isNull())
        return;
    if (entry != nullptr)
        m_chartQueue.push_back(entry);
    if (!flush)
        return;
    // The value column may be a hidden one, and the last match wins. Without a match each series
    // gets an empty value.
    const CDspColumn* valueColumn = nullptr;
    for (const CDspColumn& column : m_columns)
        if (!column.GetTitle().isEmpty() && column.GetCodeText() == m_chartDataSet.GetValueCode())
            valueColumn = &column;
    auto update = std::make_unique<CDspChartUpdate>();
    for (const CDspEntry* queued : m_chartQueue) {
        const auto found = m_chartKeys.constFind(GetChartKey(*queued));
        if (found == m_chartKeys.constEnd())
            continue;
        QStringList fields;
        for (const CDspColumn& column : m_columns) {
            if (column.IsShown() == 0 || column.GetTitle().isEmpty()
                || column.GetCellControl() == kCellControlLinePlotter)
                continue;
            // The fields are joined by "&" as alternating codes and texts, so an "&" inside a text
            // would shift the pairs: code C1 with text a&b becomes "C1&a?b".
            fields << column.GetCodeText() << queued->GetCellText(column.GetCellIndex()).toString().replace(u'&', u'?');
        }
        // The three lists run in parallel, one element in each per matched entry.
        update->series.append(found.value());
        update->values.append(
            valueColumn == nullptr ? QString() : queued->GetCellText(valueColumn->GetCellIndex()).toString());
        update->fields.append(fields.join(u'&'));
    }
    m_chartQueue.clear();
    // The event queue takes ownership of the event, which carries the update. A flush that matched
    // nothing still posts an empty update.
    QCoreApplication::postEvent(m_chartWindow.data(),
        new shell::RegisteredMessageEvent(
            shell::MessageRegistry::type(shell::RegisteredMessage::GraphicsData), 0, 0, std::move(update)));
}

void CDspBaseFormat::NotifyChartAll()
{
    for (CDspEntry* entry : m_active)
        NotifyChart(entry, false);
    NotifyChart(nullptr, true);
}

void CDspBaseFormat::GetChartKeys(QStringList& keys, QList<std::uint32_t>& series) const
{
    // By series number, the order the rows were picked in: the map's own
    // order changes from run to run, and the chart file is written in this one.
    QList<std::pair<std::uint32_t, QString>> numbered;
    numbered.reserve(m_chartKeys.size());
    for (auto it = m_chartKeys.constBegin(); it != m_chartKeys.constEnd(); ++it)
        numbered.append({ it.value(), it.key() });
    // Pairs compare by number first, then by key text.
    std::sort(numbered.begin(), numbered.end());
    keys.clear();
    series.clear();
    for (const auto& [number, key] : std::as_const(numbered)) {
        keys.append(key);
        series.append(number);
    }
}

void CDspBaseFormat::SetChartKeys(const QStringList& keys, const QList<std::uint32_t>& series)
{
    m_chartKeys.clear();
    // Stops at the shorter list: three keys with two numbers keep the first two.
    for (qsizetype i = 0; i < keys.size() && i < series.size(); ++i)
        m_chartKeys.insert(keys[i], series[i]);
}

} // namespace tw::display

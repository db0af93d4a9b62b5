#pragma once
// Display entries made from cell texts, for the alarm model's tests.

#include "console/display/DspEntry.h"

#include <QStringList>

#include <vector>

namespace tw::alarms::test {

using CellTexts = std::vector<const char*>;

// An entry with the texts (UTF-8) in its first cells and the agent's cell
// after them.
inline display::CDspEntry MakeEntry(const CellTexts& cells, std::uint32_t agent = 0)
{
    display::CDspEntry entry(int(cells.size()) + 1);
    for (std::size_t i = 0; i < cells.size(); ++i)
        entry.SetCellText(int(i), QString::fromUtf8(cells[i]));
    entry.SetAgent(agent);
    return entry;
}

} // namespace tw::alarms::test

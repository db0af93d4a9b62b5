#pragma once
// Feeding a display format its replies and checking the cells of its rows.

#include "console/display/DspBaseFormat.h"
#include "console/display/DspReplyContext.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

namespace tw::display::test {

// Hands the format a reply and rebuilds its rows, as a display does with each
// reply it receives.
template <typename Format, typename Reply> void Feed(Format& format, const DspReplyContext& context, const Reply& reply)
{
    format.NewData(context, &reply);
    format.RebuildRows();
}

// A cell's text a test expects in a row.
struct CellText {
    int cell;
    QString text;
};

// Expects each cell's text in the row; a cell that differs names itself.
inline void ExpectCellTexts(const CDspBaseFormat& format, int row, std::initializer_list<CellText> cells)
{
    for (const CellText& expected : cells)
        EXPECT_EQ(format.GetCellText(row, expected.cell).toString(), expected.text) << "cell " << expected.cell;
}

} // namespace tw::display::test

/*
 * Compares the lines that tables and plain texts are exported to with the exact lines expected.
 * The tables are built in memory, go through BuildTableLines with a layout number and a
 * selected-rows flag, and come back as one string per output line. The spreadsheet layout is also
 * checked by a round trip, in which SpreadsheetRows parses the joined lines back into cells. The
 * tests share helper functions but no state, so their order does not matter.
 */
#include "console/html/ExportLayouts.h"

#include "console/html/tests/SpreadsheetRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace export_layouts_test {

using namespace tw::html;

// Decodes the literals as UTF-8, so the two bytes \xC3\xA9 in a case below become one character
// and not two.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Two columns: the first left-aligned with 6 characters at most, the second
// right-aligned with 5; the second row selected.
ExportTable TwoColumns()
{
    ExportTable table;
    table.headers = Texts({ "Name", "Count" });
    table.alignments = { ColumnAlignment::Left, ColumnAlignment::Right };
    // Cells lie row after row in one flat list: with two headers, "x" at index 2 starts row 1,
    // which is the row that `selected` marks.
    table.cells = Texts({ "abcdef", "12", "x", "34567" });
    table.selected = { false, true };
    return table;
}

// Leaves `selected` empty, and `alignments` too unless given, so the cases built with it also
// cover tables without those lists.
ExportTable Table(QStringList headers, QStringList cells, QList<ColumnAlignment> alignments = {})
{
    ExportTable table;
    table.headers = std::move(headers);
    table.cells = std::move(cells);
    table.alignments = std::move(alignments);
    return table;
}

struct LayoutCase {
    const char* name;
    ExportTable table;
    int layout;
    bool selectedOnly;
    QStringList expected;
};

TEST(ExportLayoutsTest, TheEdgeRowsOfEveryLayout)
{
    // The 16 dashes are the column widths 6 and 5, plus 3 for the " | " between the columns and 2
    // for the blanks at the outer edges.
    const QString border = QStringLiteral("+----------------+");
    // Widths come from headers and cells together. Without rows the headers alone give 4 + 5 + 3 +
    // 2 = 14 dashes, and the closing border still follows the header border. With only row 1
    // selected, the first column stays 6 wide because of the omitted "abcdef".
    const std::vector<LayoutCase> cases = {
        { "border, padded and aligned", TwoColumns(), kSingleColumnBorder, false,
            { border, QStringLiteral("| Name   | Count |"), border, QStringLiteral("| abcdef |    12 |"),
                QStringLiteral("| x      | 34567 |"), border } },
        { "no border, no trailing blank", TwoColumns(), kSingleColumnNoBorder, false,
            Texts({ "Name   Count", "abcdef    12", "x      34567" }) },
        { "no rows", Table(Texts({ "Name", "Count" }), {}), kSingleColumnBorder, false,
            Texts({ "+--------------+", "| Name | Count |", "+--------------+", "+--------------+" }) },
        { "selected rows keep the widths of all rows", TwoColumns(), kSingleColumnBorder, true,
            { border, QStringLiteral("| Name   | Count |"), border, QStringLiteral("| x      | 34567 |"), border } },
        { "centred: the odd blank goes right",
            Table(Texts({ "H", "Wide" }), Texts({ "ab", "1" }), { ColumnAlignment::Centre, ColumnAlignment::Left }),
            kSingleColumnNoBorder, false, Texts({ "H  Wide", "ab 1" }) },
        { "tabs", TwoColumns(), kTabSpaced, false, Texts({ "Name\tCount", "abcdef\t12", "x\t34567" }) },
        { "spreadsheet quoting", Table(Texts({ "a,b", "say \"hi\"", "plain" }), Texts({ "1,5", "\"", "tab\there" })),
            kSpreadsheet, false, Texts({ "\"a,b\"\t\"say \"\"hi\"\"\"\tplain", "\"1,5\"\t\"\"\"\"\t\"tab\there\"" }) },
        { "empty cells at the end vanish", Table(Texts({ "A", "B", "C" }), Texts({ "a", "", "", "", "b", "" })),
            kSpreadsheet, false, Texts({ "A\tB\tC", "a", "\tb" }) },
        { "empty cells at the end vanish with tabs", Table(Texts({ "A", "B" }), Texts({ "a", "" })), kTabSpaced, false,
            Texts({ "A\tB", "a" }) },
        { "an escaped table", Table(Texts({ "<b>", "x y" }), Texts({ "a & b", "caf\xC3\xA9" })), kHtmlTable, false,
            Texts({ "<html>", "<body>", "<table>", "<tr> <th>&lt;b&gt;</th> <th>x&nbsp;y</th>  </tr>",
                "<tr><td>a&nbsp;&amp;&nbsp;b</td> <td>caf&#233;</td> </tr>", "</table>", "</body>", "</html>" }) },
        { "an escaped table of the selected rows", TwoColumns(), kHtmlTable, true,
            Texts({ "<html>", "<body>", "<table>", "<tr> <th>Name</th> <th>Count</th>  </tr>",
                "<tr><td>x</td> <td>34567</td> </tr>", "</table>", "</body>", "</html>" }) },
    };
    for (const LayoutCase& test : cases)
        EXPECT_EQ(BuildTableLines(test.table, test.layout, test.selectedOnly), test.expected) << test.name;
}

TEST(ExportLayoutsTest, ASpreadsheetReadsEveryCellBackWhole)
{
    const QStringList headers = Texts({ "Name", "Note", "Last" });
    // The line feed is the critical cell: unquoted, it would end the row early and the reader
    // would find more than three rows.
    const QStringList cells = Texts({ "tab\there", "two\nlines", "ends in a blank ", "cr\rhere", "a,b", "say \"hi\"" });
    const QStringList lines = BuildTableLines(Table(headers, cells), kSpreadsheet, false);
    const std::vector<QStringList> rows = spreadsheet_rows::SpreadsheetRows(lines.join(u'\n'));
    // Stops the test on a wrong row count, because the lines below index rows 0 to 2 directly.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], headers);
    EXPECT_EQ(rows[1], cells.mid(0, 3));
    EXPECT_EQ(rows[2], cells.mid(3, 3));
}

TEST(ExportLayoutsTest, TextLinesAreOneLeftAlignedColumnUnderTheTitle)
{
    // The widest line, "   de", has 5 characters with its leading blanks, which gives a border of
    // 5 + 2 = 7 dashes.
    const QStringList lines = Texts({ "abc", "   de", "" });
    EXPECT_EQ(BuildTextLines(QStringLiteral("T"), lines, kSingleColumnBorder),
        Texts({ "+-------+", "| T     |", "+-------+", "| abc   |", "|    de |", "|       |", "+-------+" }));
    EXPECT_EQ(BuildTextLines(QStringLiteral("T"), lines, kSingleColumnNoBorder), Texts({ "T", "abc", "   de", "" }));
    EXPECT_EQ(BuildTextLines(QString(), lines, kSingleColumnNoBorder).first(), QString()) << "empty title";
    // With a width of 0 only the two padding blanks remain, hence two dashes; the empty title
    // still gets its own line.
    EXPECT_EQ(BuildTextLines(QString(), {}, kSingleColumnBorder), Texts({ "+--+", "|  |", "+--+", "+--+" }));
}

TEST(ExportLayoutsTest, AlignmentCodes)
{
    EXPECT_EQ(AlignmentFromCode(0), ColumnAlignment::Left);
    EXPECT_EQ(AlignmentFromCode(1), ColumnAlignment::Right);
    EXPECT_EQ(AlignmentFromCode(2), ColumnAlignment::Centre);
    // A code outside 0 to 2 falls back to left alignment.
    EXPECT_EQ(AlignmentFromCode(7), ColumnAlignment::Left);
}

} // namespace export_layouts_test

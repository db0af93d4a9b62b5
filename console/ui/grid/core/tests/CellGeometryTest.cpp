/*
 * Checks the pure layout arithmetic behind drawn grid cells against hand-worked pixel numbers: a
 * plotter, a progress bar, radio choices and broken text lines. The plotter cases with samples
 * build their input with one helper that fills a ring history, and the line-break cases pass in a
 * measure of 10 pixels per UTF-16 unit, so no real font is needed. No window is opened and no
 * state is shared between tests.
 */
#include "console/ui/grid/core/CellGeometry.h"
#include "console/ui/grid/core/TextLines.h"

#include <gtest/gtest.h>

namespace cell_geometry_test {

using namespace tw::grid;
using namespace Qt::StringLiterals;

// Entry 0 holds the ring index of the newest sample, entry 1 the number ever added, and the ring
// starts at entry 4. With capacity 250 and 300 added, samples 250 to 299 overwrite slots 0 to 49,
// so entry 0 is 49. For an empty history added - 1 would wrap round, hence the separate case.
PlotterHistory Ring(int capacity, std::uint32_t added, std::uint32_t (*sample)(std::uint32_t))
{
    PlotterHistory history(4 + capacity, 0);
    for (std::uint32_t i = 0; i < added; ++i)
        history[4 + i % capacity] = sample(i);
    history[0] = added == 0 ? 0 : (added - 1) % capacity;
    history[1] = added;
    return history;
}

TEST(CellGeometry, PlotterGridSpacingFollowsTheCellHeight)
{
    // The spacing is a tenth of the height but at least 4: 50 gives 5, while 30 would give 3 and
    // is raised.
    EXPECT_EQ(PlotterGeometry(QRect(0, 0, 100, 40), 0, 100, {}).spacing, 4);
    EXPECT_EQ(PlotterGeometry(QRect(0, 0, 100, 50), 0, 100, {}).spacing, 5);
    EXPECT_EQ(PlotterGeometry(QRect(0, 0, 100, 30), 0, 100, {}).spacing, 4);
    const PlotterLines lines = PlotterGeometry(QRect(0, 0, 100, 40), 0, 100, {});
    EXPECT_EQ(lines.horizontal.size(), 10);
    EXPECT_EQ(lines.vertical.first(), 99);
}

TEST(CellGeometry, PlotterDrawsTheNewestSamplesAtTheRight)
{
    // The ring has wrapped, so 250 of the 300 samples are left. Lines end 2 pixels above the
    // scaled value: the newest one reaches 40 - 39 - 2 = -1.
    const PlotterHistory history = Ring(250, 300, [](std::uint32_t i) { return i % 100; });
    const QRect cell(0, 0, 400, 41);
    const PlotterLines lines = PlotterGeometry(cell, 0, 100, history);
    ASSERT_EQ(lines.samples.size(), 250);
    // The newest sample (number 299, value 99) at the right edge.
    EXPECT_EQ(lines.samples[0], QLine(399, 40, 399, 40 - (40 * 99 / 100) - 2));
    EXPECT_EQ(lines.samples[249].x1(), 399 - 249);
    EXPECT_EQ(lines.vertical.first(), 399 - int(300 % 4)) << "the grid scrolls with the samples";
    EXPECT_EQ(PlotterGeometry(QRect(0, 0, 100, 41), 0, 100, history).samples.size(), 100) << "at most the cell width";
}

TEST(CellGeometry, PlotterClampsSamplesAndRefusesABadBoundOrShortList)
{
    // Clamping turns 500 into 100 and 5 into 10. The height is the value over the upper bound,
    // without taking off the lower one, so the sample of 5 rises 10 * 10 / 100 = 1 pixel plus the
    // 2 extra.
    const PlotterHistory history = Ring(4, 2, [](std::uint32_t i) { return i == 0 ? 5U : 500U; });
    const PlotterLines lines = PlotterGeometry(QRect(0, 0, 50, 11), 10, 100, history);
    ASSERT_EQ(lines.samples.size(), 2);
    EXPECT_EQ(lines.samples[0].y2(), 10 - 10 - 2) << "above the upper bound: full height";
    EXPECT_EQ(lines.samples[1].y2(), 10 - 1 - 2) << "below the lower bound: drawn as the lower bound";
    EXPECT_TRUE(PlotterGeometry(QRect(0, 0, 50, 11), 0, 0, history).samples.isEmpty());
    EXPECT_TRUE(PlotterGeometry(QRect(0, 0, 50, 11), 0, -5, history).samples.isEmpty());
    // This header claims one sample but has no ring behind it, so the capacity is 0 and no index
    // may be taken modulo it.
    EXPECT_TRUE(PlotterGeometry(QRect(0, 0, 50, 11), 0, 100, PlotterHistory { 0, 1, 0, 0 }).samples.isEmpty());
    PlotterHistory wrongRing = history;
    wrongRing[0] = 1000; // beyond the ring: taken modulo the capacity
    EXPECT_EQ(PlotterGeometry(QRect(0, 0, 50, 11), 0, 100, wrongRing).samples.size(), 2);
}

TEST(CellGeometry, ProgressColoursFollowTheTable)
{
    // The share of the upper bound picks the colours: 70 percent still has the first pair, 71 the
    // second and 95 the third. An upper bound of 0 must not be divided by and gives the first
    // pair.
    const struct {
        std::int64_t value;
        std::int64_t upper;
        ProgressColours colours;
    } cases[] = {
        { 70, 100, { 0x80FF80, 0 } },
        { 71, 100, { 0xFF8080, 0 } },
        { 95, 100, { 0x0000FF, 0xFFFFFF } },
        { 150, 100, { 0x0000FF, 0xFFFFFF } },
        { 50, 0, { 0x80FF80, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressTableColours(c.value, c.upper), c.colours) << c.value << "/" << c.upper;
    EXPECT_EQ(ProgressCaption(1234), QStringLiteral("1,234"));
    EXPECT_EQ(ProgressCaption(999), QStringLiteral("999"));
    EXPECT_EQ(ProgressBarRect(QRect(0, 0, 200, 10), 50, 0, 100), QRect(0, 0, 100, 10));
    EXPECT_EQ(ProgressBarRect(QRect(0, 0, 200, 10), 500, 0, 100).width(), 200);
    // As a 32-bit pattern -100 is 0xFFFFFF9C; clearing the top bit leaves this large positive
    // bound.
    EXPECT_EQ(ProgressUpper(-100), std::int64_t(0x7FFFFF9C));
}

TEST(CellGeometry, RadioChoicesLayOutInAColumnOrARow)
{
    EXPECT_EQ(RadioChoices(QStringLiteral("Daily\r\nOne-Off\n")),
        (QStringList { QStringLiteral("Daily"), QStringLiteral("One-Off") }));
    // In a column each choice is 18 pixels below the one before. In a row the next choice starts
    // after 18 pixels for the glyph, the text width and a gap of 2.
    const QList<RadioChoiceBox> column = RadioLayout(QRect(10, 20, 100, 60), { 30, 40 }, 14, false);
    EXPECT_EQ(column[1].glyph, QRect(13, 20 + 18 + 1, 12, 12));
    EXPECT_EQ(column[1].text.left(), 28);
    const QList<RadioChoiceBox> row = RadioLayout(QRect(10, 20, 200, 14), { 30, 40 }, 14, true);
    EXPECT_EQ(row[0].text, QRect(28, 20, 30, 14));
    EXPECT_EQ(row[1].glyph.left(), 10 + 18 + 30 + 2 + 3);
    EXPECT_EQ(RadioSize({ 30, 40 }, 14), QSize(4 + 48 + 58, 36));
    EXPECT_EQ(RadioRowHeight(9), 12);
}

TEST(TextLines, BreaksKeepLineEndsAndWrapAtBlanks)
{
    // At 10 pixels a unit, a width of 80 holds eight units. Wrapping drops the blank at the break,
    // while the plain cut keeps it as the eighth unit; a CR LF pair counts as one line end.
    const MeasureText measure = [](QStringView text) { return int(text.size()) * 10; };
    const QString text = QStringLiteral("one two three\r\nfour\rfive");
    const QList<TextLine> wrapped = ComputeLineBreaks(text, 80, true, measure);
    QStringList shown;
    for (const TextLine& line : wrapped)
        shown << text.mid(line.start, line.length);
    EXPECT_EQ(shown,
        (QStringList {
            QStringLiteral("one two"), QStringLiteral("three"), QStringLiteral("four"), QStringLiteral("five") }));

    const QList<TextLine> cut = ComputeLineBreaks(text, 80, false, measure);
    ASSERT_EQ(cut.size(), 3);
    EXPECT_EQ(text.mid(cut[0].start, cut[0].length), QStringLiteral("one two "));

    const QString word = QStringLiteral("abcdefghij");
    const QList<TextLine> longWord = ComputeLineBreaks(word, 40, true, measure);
    ASSERT_EQ(longWord.size(), 3);
    EXPECT_EQ(longWord[0].length, 4);
    EXPECT_EQ(ComputeLineBreaks(QStringLiteral("a\n\nb"), 80, true, measure).size(), 3);
}

// A line is cut or broken between characters, never between the halves of
// a surrogate pair: a character beyond the basic plane goes whole to the
// line it fits on, or alone to a line of its own when it fits on none.
TEST(TextLines, BreaksKeepEveryCharacterWhole)
{
    const MeasureText measure = [](QStringView text) { return int(text.size()) * 10; };
    // Two UTF-16 units, so 20 pixels in this measure. After "ab" it would need 40 of the 30
    // available, and a cut by units alone would split it.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    struct BreakCase {
        QString text;
        int width;
        bool wordBreak;
        QStringList shown;
    };
    const BreakCase cases[] = {
        { u"ab"_s + emoji + u"cd"_s, 30, true, { u"ab"_s, emoji + u"c"_s, u"d"_s } },
        { u"ab"_s + emoji + u"cd"_s, 30, false, { u"ab"_s } },
        { emoji + emoji, 10, true, { emoji, emoji } },
        { emoji, 10, false, { emoji } },
    };
    for (const BreakCase& test : cases) {
        QStringList shown;
        for (const TextLine& line : ComputeLineBreaks(test.text, test.width, test.wordBreak, measure))
            shown << test.text.mid(line.start, line.length);
        EXPECT_EQ(shown, test.shown) << test.text.toStdString() << " in " << test.width;
    }
}

TEST(TextLines, VisibleLinesAndOffsets)
{
    // A remainder of 4 pixels adds no line, but a remainder of 8, half a line, does: 40 / 16
    // counts as 3.
    EXPECT_EQ(VisibleLineCount(20, 16), 1);
    EXPECT_EQ(VisibleLineCount(40, 16), 3);
    EXPECT_EQ(VisibleLineCount(32, 16), 2);
    EXPECT_EQ(LineBlockOffset(40, 16, 2, LineBlockAlign::Centre), 13);
    EXPECT_EQ(LineBlockOffset(40, 16, 0, LineBlockAlign::Bottom), 24);
    EXPECT_EQ(LineBlockOffset(10, 16, 0, LineBlockAlign::Bottom), 0);
}

} // namespace cell_geometry_test

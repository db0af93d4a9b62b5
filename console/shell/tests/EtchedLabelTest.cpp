/*
 * Checks where a label draws the line beside its text, first as arithmetic and then in pixels.
 * LineSpans turns alignment, control width and text width into column ranges, and the painting
 * test looks for the border colour in those ranges. A wrong range therefore shows in the table,
 * and painting that departs from the ranges shows in the second test.
 */
#include "console/shell/ui/CEtchedLabel.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace etched_label_test {

using tw::shell::CEtchedLabel;
using Span = CEtchedLabel::Span;

TEST(EtchedLabelTest, LinesFollowTheAlignment)
{
    // Text and line are 6 apart, and a span's right end is exclusive. On the left the line starts
    // at 50 + 6 = 56. Centred, the text takes 75 to 125, which leaves 0 to 69 and 131 to 200. On
    // the right, 100 - 94 - 6 = 0 leaves no line.
    const struct {
        Qt::Alignment alignment;
        int client;
        int text;
        QList<Span> spans;
    } rows[] = {
        { Qt::AlignLeft, 200, 50, { { 56, 200 } } },
        { Qt::AlignRight, 200, 50, { { 0, 144 } } },
        { Qt::AlignHCenter, 200, 50, { { 0, 69 }, { 131, 200 } } },
        { Qt::AlignHCenter, 200, 0, { { 0, 94 }, { 106, 200 } } }, // empty text: a gap of 12 in the middle
        { Qt::AlignLeft, 100, 120, {} }, // a text wider than the control leaves no line
        { Qt::AlignHCenter, 100, 120, {} },
        { Qt::AlignRight, 100, 94, {} },
    };
    for (const auto& row : rows)
        EXPECT_EQ(CEtchedLabel::LineSpans(row.alignment, row.client, row.text), row.spans)
            << row.client << " " << row.text;
}

// The columns of the middle row that have the colour.
QList<int> ColumnsOf(const QImage& image, const QColor& colour)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, image.height() / 2) == colour.rgb())
            columns.append(x);
    }
    return columns;
}

TEST(EtchedLabelTest, PaintsTheLineInTheGroupBoxBorderColour)
{
    const QColor border = QApplication::palette().color(QPalette::Mid);
    for (const Qt::Alignment alignment : { Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter }) {
        CEtchedLabel label(QStringLiteral("Actions"));
        label.setAlignment(alignment | Qt::AlignVCenter);
        label.resize(240, 21);
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // DrawChildren without DrawWindowBackground keeps the white fill wherever the label paints
        // nothing.
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

        const int text = label.fontMetrics().horizontalAdvance(label.text());
        QList<int> expected;
        for (const Span& span : CEtchedLabel::LineSpans(alignment, 240, text)) {
            for (int x = span.left; x < span.right; ++x)
                expected.append(x);
        }
        ASSERT_FALSE(expected.isEmpty());
        const QList<int> drawn = ColumnsOf(image, border);
        for (const int x : expected)
            EXPECT_TRUE(drawn.contains(x)) << int(alignment) << " column " << x;
        // Row 9, directly above the line in row 10.
        EXPECT_NE(image.pixel(expected.first(), 21 / 2 - 1), border.rgb()) << "one pixel high";
    }
}

} // namespace etched_label_test

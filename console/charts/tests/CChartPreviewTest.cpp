// The chart preview: its sample history and time frames, the shift of a
// full set, the labels and line widths it gives, the border controls and
// the colour picker.

#include "console/charts/ui/CChartPreview.h"
#include "console/charts/CChartDefn.h"
#include "console/charts/ui/CChart2D.h"
#include "console/messages/MessageRegistry.h"
#include "console/ui/OwnColorDialog.h"

#include "console/definitions/tests/FixedClock.h"
#include "console/settings/tests/LocalSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

namespace tw::charts {
namespace chart_preview_test {

// Runs the chart preview against a clock that stands still and a counted number source, so its
// sample points come out the same on each run. The fixture creates the preview over a placeholder
// whose geometry is already set, because Create gives the chart that rectangle. Tests then change
// a chart definition, pass it to Apply and read the preview's data or the chart. X values are
// seconds after a start time 600 seconds before the clock's time at creation, so that moment
// stands at X 600.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'700'000'000);

class CChartPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_page.resize(400, 300);
        m_placeholder->setGeometry(20, 30, 240, 160);
        m_preview.Create(&m_page, m_placeholder, m_chart);
    }

    const chart::ChartData& Data() const { return *m_preview.Data(); }

    settings::test::LocalSettings m_settings;
    definitions::test::FixedClock m_clock { kNow };
    int m_next = 0;
    // Members are built in declaration order, so the clock, the counter and the settings must stay
    // above the preview that is given them. The numbers stay within 0 to 32767: 0, 7919, 15838,
    // 23757, 31676, then 39595 - 32768 = 6827.
    CChartPreview m_preview { m_clock, [this] { return (m_next++ * 7919) % 32768; }, m_settings.store };
    QWidget m_page;
    QLabel* m_placeholder = new QLabel(&m_page);
    // Declared after the page and so destroyed before it; a chart that is a child of the page
    // would otherwise be deleted by the page too.
    CChart2D m_chart;
    CChartDefn m_defn { m_settings.store };
};

TEST_F(CChartPreviewTest, SixHundredSecondsGiveElevenPointsAMinuteApart)
{
    EXPECT_TRUE(m_placeholder->isHidden());
    EXPECT_EQ(m_chart.geometry(), QRect(20, 30, 240, 160));
    EXPECT_EQ(m_preview.StartTime(), kNow.toSecsSinceEpoch() - 600);
    for (int set = 0; set < 3; ++set) {
        // 600 seconds at 60 apart make 10 steps and so 11 points, at indexes 1 to 11.
        ASSERT_EQ(Data().LastPoint(set), 11) << "point 0 stays unused";
        for (int point = 1; point <= 11; ++point) {
            EXPECT_EQ(Data().X(set, point), 60.0 * (point - 1));
            const double y = Data().Y(set, point);
            EXPECT_GE(y, 3.0 * set);
            EXPECT_LE(y, 3.0 * set + (set == 1 ? 5.0 : 4.0));
        }
    }
    EXPECT_EQ(m_chart.GetXMin(), 0.0);
    EXPECT_EQ(m_chart.GetXMax(), 600.0);
}

TEST_F(CChartPreviewTest, ADayRebuildsTheDataAbout1680SecondsApart)
{
    // Index 0 takes the unit and index 1 the count: unit 0 with 10 is ten minutes, 600 seconds,
    // and unit 2 with 1 further down is one day, 86400.
    m_defn.SetTimeFrame(0, 0);
    m_defn.SetTimeFrame(1, 10);
    const chart::ChartData* before = m_preview.Data();
    m_preview.Apply(m_defn, m_chart);
    EXPECT_EQ(m_preview.Data(), before) << "600 seconds change no data";
    EXPECT_EQ(Data().LastPoint(0), 11);

    m_defn.SetTimeFrame(0, 2);
    m_defn.SetTimeFrame(1, 1);
    m_preview.Apply(m_defn, m_chart);
    EXPECT_EQ(m_preview.Span(), 86400);
    // The zero of the X axis stays where it was, so a longer span reaches back to 600 - 86400 =
    // -85800. Even steps of 1680 from there would reach -120 and then miss 600, so the last point
    // is checked on its own.
    EXPECT_EQ(Data().X(0, 1), 600.0 - 86400.0);
    EXPECT_EQ(Data().X(0, 2) - Data().X(0, 1), 1680.0);
    EXPECT_EQ(Data().X(0, Data().LastPoint(0)), 600.0) << "the last point is now";
    EXPECT_EQ(m_chart.GetXMax(), 600.0);
}

TEST_F(CChartPreviewTest, TheLongestStoredTimeFrameDrawsItsTimeAxis)
{
    // A definition file holds the number of days as any 32-bit value; the
    // label step of such a span does not fit an int.
    m_defn.SetTimeFrame(0, 2);
    m_defn.SetTimeFrame(1, std::numeric_limits<qint32>::max());
    m_preview.Apply(m_defn, m_chart);
    EXPECT_EQ(m_preview.Span(), qint64(std::numeric_limits<qint32>::max()) * 86400);
    EXPECT_EQ(m_chart.GetXMax(), 600.0);
    // The span is 185542587100800 seconds, below 2^53, so a double holds it exactly and an exact
    // comparison works.
    EXPECT_EQ(m_chart.GetXMin(), 600.0 - double(m_preview.Span()));
    // Each width gives its own step; every one draws without walking the
    // span in small steps.
    for (int width = 240; width <= 640; width += 40) {
        m_chart.resize(width, 160);
        QImage image(m_chart.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        m_chart.DrawToDC(painter, image.rect());
    }
}

TEST_F(CChartPreviewTest, TheThousandthPointShiftsTheOldestTenthOut)
{
    while (Data().LastPoint(0) < 999)
        m_preview.AddSamplePoints(m_chart, 0);
    // Kept before the shift, which moves index 100 to index 0. Index 999 moves to 899, so the new
    // point lands at 900.
    const double x100 = Data().X(0, 100);
    const double y100 = Data().Y(0, 100);
    m_clock.Set(kNow.addSecs(5));
    m_preview.AddSamplePoints(m_chart, 0);
    EXPECT_EQ(Data().LastPoint(0), 900);
    EXPECT_EQ(Data().X(0, 0), x100);
    EXPECT_EQ(Data().Y(0, 0), y100);
    EXPECT_EQ(Data().X(0, 900), 605.0);
}

TEST_F(CChartPreviewTest, LabelsShowTheColumnTitlesAndTheSetNumber)
{
    struct Case {
        bool add2;
        bool add3;
        bool titles;
        const char* label;
    };
    // The third column shows only together with the second, as the second case has it. The first
    // case has an empty first title, and the blank before the set number remains.
    const Case cases[] { { false, false, false, " 1" }, { false, true, true, "Computer 1" },
        { true, false, true, "Computer: Drive 1" }, { true, true, true, "Computer: Drive, Label 1" } };
    for (const Case& c : cases) {
        m_defn.SetColumn1(c.titles ? QStringLiteral("Computer") : QString());
        m_defn.SetColumn2(QStringLiteral("Drive"));
        m_defn.SetColumn3(QStringLiteral("Label"));
        m_defn.SetAdd2(c.add2);
        m_defn.SetAdd3(c.add3);
        m_preview.Apply(m_defn, m_chart);
        EXPECT_EQ(m_chart.GetSetLabel(0), QString::fromLatin1(c.label));
        EXPECT_TRUE(m_chart.GetSetLabel(2).endsWith(QStringLiteral(" 3")));
    }
}

TEST_F(CChartPreviewTest, LineWidthsFollowTheThicknessOnlyForLines)
{
    struct Case {
        quint32 styleData;
        quint32 thickness;
        int pattern;
        int point;
        int width;
    };
    // Style 1 is a line, 2 is points and 3 is both. A thickness of 0 gives width 1, and with
    // points alone the 5 is ignored and the width is 1.
    const Case cases[] { { 1, 0, chart::kSolidLine, chart::kNoPoint, 1 },
        { 1, 1, chart::kSolidLine, chart::kNoPoint, 1 }, { 3, 4, chart::kSolidLine, chart::kCirclePoint, 4 },
        { 2, 5, chart::kNoLine, chart::kCirclePoint, 1 } };
    for (const Case& c : cases) {
        m_defn.SetStyleData(c.styleData);
        m_defn.SetThickness(c.thickness);
        m_preview.Apply(m_defn, m_chart);
        for (int set = 0; set < 3; ++set) {
            const chart::DataStyle style = m_chart.GetDataStyle(set);
            EXPECT_EQ(style.linePattern, c.pattern);
            EXPECT_EQ(style.pointStyle, c.point);
            EXPECT_EQ(style.lineWidth, c.width) << c.styleData << " " << c.thickness;
        }
    }
}

TEST_F(CChartPreviewTest, BorderControls)
{
    QComboBox combo;
    CChartPreview::FillBorderCombo(&combo);
    ASSERT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("None"));
    EXPECT_EQ(combo.itemText(9), QStringLiteral("Bevel"));
    EXPECT_EQ(combo.currentIndex(), 0);
    CChartPreview::SelectComboItemData(&combo, 6);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Etched out"));
    CChartPreview::SelectComboItemData(&combo, 42);
    EXPECT_EQ(CChartPreview::GetComboItemData(&combo), 6) << "a code not listed leaves the selection";
    QSpinBox spin;
    CChartPreview::InitBorderWidthSpin(&spin);
    EXPECT_EQ(spin.minimum(), 1);
    EXPECT_EQ(spin.maximum(), 10);
}

// Counts "RegisteredMessage::NewData" reaching it.
class Sheet final : public QWidget {
public:
    int newData = 0;
    bool event(QEvent* event) override
    {
        if (event->type() == shell::MessageRegistry::type(shell::RegisteredMessage::NewData))
            ++newData;
        return QWidget::event(event);
    }
};

TEST_F(CChartPreviewTest, PickColourStoresTheChoiceAndTellsTheSheet)
{
    Sheet sheet;
    QWidget* page = new QWidget(&sheet);
    quint32 colour = 0x00FFFFFF;
    // PickColour blocks in the modal dialog, so the answer is queued first; the timer fires once
    // the dialog's event loop runs.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::COwnColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
        dialog->accept();
    });
    EXPECT_TRUE(m_preview.PickColour(page, true, colour));
    // The stored value has red in the low byte: 0x11, 0x22 and 0x33 become 0x332211.
    EXPECT_EQ(colour, 0x332211u);
    EXPECT_TRUE(page->isWindowModified());
    // No event loop runs here, so a message posted to the sheet must be delivered by hand before
    // the count is read.
    QCoreApplication::sendPostedEvents(&sheet);
    EXPECT_EQ(sheet.newData, 1);

    // Closing a dialog rejects it, so the colour picked above must remain.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(m_preview.PickColour(page, false, colour));
    EXPECT_EQ(colour, 0x332211u);
}

} // namespace chart_preview_test
} // namespace tw::charts

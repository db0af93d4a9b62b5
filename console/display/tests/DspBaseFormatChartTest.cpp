// The chart feed: the rows a chart follows (at most 25), one update per
// reply with their values, posted only to a chart window that still exists.

#include "console/display/DspGenericFormat.h"

#include "console/display/CDspChartUpdate.h"
#include "console/display/CellPools.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace tw::display {
namespace dsp_base_format_chart_test {

using test::MakeDefinition;
using test::Reply;

// Takes the chart updates posted to it.
class ChartWindow final : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != shell::MessageRegistry::type(shell::RegisteredMessage::GraphicsData))
            return QObject::event(event);
        auto* message = static_cast<shell::RegisteredMessageEvent*>(event);
        EXPECT_EQ(message->wParam(), 0);
        if (auto* update = message->recordAs<CDspChartUpdate>()) {
            updates.push_back(std::make_unique<CDspChartUpdate>());
            updates.back()->series = update->series;
            updates.back()->values = update->values;
            updates.back()->fields = update->fields;
        }
        return true;
    }
    std::vector<std::unique_ptr<CDspChartUpdate>> updates;
};

// Name (key), Value, Note (not shown) and a line plotter.
class DspBaseFormatChartTest : public ::testing::Test {
protected:
    void SetUp() override { test::SetUpGeneric(m_format, m_definition); }

    // One reply of `count` rows "n<i>" with value "<i> & more" and note "x".
    void Rows(int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("NA : n%1").arg(i) << QStringLiteral("VA : %1 & more").arg(i)
                  << QStringLiteral("NO : x") << QStringLiteral("LP : 1") << QStringLiteral("@");
        Reply(m_format, 0, QStringLiteral("srv"), lines);
    }
    std::vector<std::unique_ptr<CDspChartUpdate>>& Updates()
    {
        QCoreApplication::sendPostedEvents(&m_chart);
        return m_chart.updates;
    }

    CellPoolLock m_lock;
    customdisplay::CCusDspDef m_definition = MakeDefinition(
        { { "NA", "Name", 0, 0, 1, 1 }, { "VA", "Value" }, { "NO", "Note", 0, 0, 0 }, { "LP", "Plot", 2, 7 } });
    CDspGenericFormat m_format;
    ChartWindow m_chart;
};

TEST_F(DspBaseFormatChartTest, ThirtySelectedRowsGiveTwentyFiveSeries)
{
    Rows(30);
    QList<int> selected;
    for (int row = 30; row >= 1; --row)
        selected.append(row);
    CChartDataSet set;
    set.SetValueCode(QStringLiteral("VA"));
    m_format.SetChartWindow(&m_chart);
    m_format.CollectSelectedRows(selected, m_format.GetRowCount(), set);
    EXPECT_EQ(set.GetValues().size(), 25 * 5) << "titles and texts of every titled column of 25 rows";
    EXPECT_EQ(set.GetValues().first(), (QPair<QString, QString>(QStringLiteral("Agent"), QStringLiteral("srv"))));
    EXPECT_EQ(set.GetValues()[1].second, QStringLiteral("n29")) << "the first selected row first";

    Rows(30);
    ASSERT_EQ(Updates().size(), 1u) << "one update per reply";
    const CDspChartUpdate& update = *Updates()[0];
    ASSERT_EQ(update.series.size(), 25);
    // Rows arrive n0 .. n29; n29 has series 0, n5 series 24, n0 to n4 are not charted.
    EXPECT_EQ(update.series.first(), 24u);
    EXPECT_EQ(update.series.last(), 0u);
    EXPECT_EQ(update.values.first(), QStringLiteral("5 & more")) << "the value keeps its \"&\"";
    EXPECT_EQ(update.fields.first(), QStringLiteral("SV&srv&NA&n5&VA&5 ? more"))
        << "shown titled columns but the line plotter, \"&\" as \"?\"";

    QStringList keys;
    QList<std::uint32_t> series;
    m_format.GetChartKeys(keys, series);
    EXPECT_EQ(keys.size(), 25);
    CDspGenericFormat other;
    other.SetChartKeys(keys, series);
    QStringList again;
    QList<std::uint32_t> seriesAgain;
    other.GetChartKeys(again, seriesAgain);
    EXPECT_EQ(again.size(), 25);
    EXPECT_EQ(seriesAgain.size(), 25);
}

// The chart file keeps the keys as they are listed: in the order the rows
// were picked, the same in every run and after a restore, so saving an
// unchanged chart writes the same file.
TEST_F(DspBaseFormatChartTest, ChartKeysAreListedInTheOrderTheRowsWerePicked)
{
    Rows(25);
    QList<int> selected;
    for (int row = 25; row >= 1; --row)
        selected.append(row);
    CChartDataSet set;
    m_format.CollectSelectedRows(selected, m_format.GetRowCount(), set);
    QStringList keys;
    QList<std::uint32_t> series;
    m_format.GetChartKeys(keys, series);
    QStringList picked;
    QList<std::uint32_t> numbers;
    for (std::uint32_t number = 0; number < 25; ++number) {
        picked.append(keys.value(series.indexOf(number)));
        numbers.append(number);
    }
    EXPECT_EQ(series, numbers);
    EXPECT_EQ(keys.join(u' ').toStdString(), picked.join(u' ').toStdString());
    EXPECT_TRUE(keys.first().contains(QStringLiteral("n24"))) << keys.first().toStdString();

    // Restored from a file that lists them in another order, they are listed
    // by their series numbers again.
    QStringList reversedKeys(keys.crbegin(), keys.crend());
    QList<std::uint32_t> reversedSeries(series.crbegin(), series.crend());
    CDspGenericFormat restored;
    restored.SetChartKeys(reversedKeys, reversedSeries);
    QStringList again;
    QList<std::uint32_t> seriesAgain;
    restored.GetChartKeys(again, seriesAgain);
    EXPECT_EQ(again.join(u' ').toStdString(), keys.join(u' ').toStdString());
    EXPECT_EQ(seriesAgain, series);
}

TEST_F(DspBaseFormatChartTest, AllRowsAndNoValueColumn)
{
    Rows(3);
    CChartDataSet set;
    set.SetAllRows(true);
    set.SetValueCode(QStringLiteral("ZZ"));
    m_format.SetChartWindow(&m_chart);
    m_format.CollectSelectedRows({}, m_format.GetRowCount(), set);
    m_format.NotifyChartAll();
    ASSERT_EQ(Updates().size(), 1u);
    EXPECT_EQ(Updates()[0]->series, (QList<std::uint32_t> { 0, 1, 2 }));
    EXPECT_EQ(Updates()[0]->values, (QStringList { QString(), QString(), QString() }))
        << "no column has the value code: empty values";
}

TEST_F(DspBaseFormatChartTest, AChartThatClosedGetsNothing)
{
    Rows(2);
    auto chart = std::make_unique<ChartWindow>();
    CChartDataSet set;
    set.SetAllRows(true);
    m_format.SetChartWindow(chart.get());
    m_format.CollectSelectedRows({}, m_format.GetRowCount(), set);
    chart.reset();
    EXPECT_EQ(m_format.GetChartWindow(), nullptr);
    Rows(2);
    m_format.NotifyChartAll();
    EXPECT_TRUE(Updates().empty());

    // Without a chart window nothing is queued or sent.
    CDspGenericFormat unattached;
    test::SetUpGeneric(unattached, m_definition);
    unattached.NotifyChartAll();
    EXPECT_TRUE(Updates().empty());
}

} // namespace dsp_base_format_chart_test
} // namespace tw::display

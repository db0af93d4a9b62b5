// The chart settings: defaults and their text form, the text reader's
// edge rows, key values and labels, time frames, and the settings store on
// a private registry root.

#include "console/charts/CChartDefn.h"

#include "console/settings/tests/LocalSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::charts {
namespace chart_defn_test {

// The settings are declared before the chart definition because it is built on their store;
// members are destroyed in reverse, so the store outlives it. Each test gets a fixture of its own.
class CChartDefnTest : public ::testing::Test {
protected:
    settings::test::LocalSettings m_settings;
    CChartDefn m_defn { m_settings.store };
};

// Checks the written order and the sorted order apart, then reads the same lines into a second
// object to show that the text form carries the defaults back.
TEST_F(CChartDefnTest, DefaultsWriteFortyEightLines)
{
    QStringList lines;
    m_defn.WriteText(lines);
    ASSERT_EQ(lines.size(), 48);
    EXPECT_EQ(lines.front(), QStringLiteral("StgAnd2=: "));
    EXPECT_EQ(lines[1], QStringLiteral("StgAnd3=, "));
    EXPECT_EQ(lines.back(), QStringLiteral("IntTimeFrame_1=30"));
    // The legend's height and width are written unsigned, so 4294967295 stands for -1; the getters
    // below return -1 again after reading.
    for (const QString& line : { QStringLiteral("IntColBackground=13417386"),
             QStringLiteral("IntLegendHeight=4294967295"), QStringLiteral("IntLegendWidth=4294967295"),
             QStringLiteral("IntMaxPoints=25000"), QStringLiteral("StgHeaderFont=Arial,14,Bold"),
             QStringLiteral("IntLegendPosition=33"), QStringLiteral("IntColGraph=14535867") })
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // The sort goes by code unit, so the keys beginning with "Int" come before those beginning
    // with "Stg", whereas WriteText itself starts with StgAnd2.
    QStringList sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), QStringLiteral("IntAdd2=0"));
    EXPECT_EQ(sorted.back(), QStringLiteral("StgTemplate="));
    EXPECT_TRUE(sorted.contains(QStringLiteral("StgAnd2=: ")));

    CChartDefn other(m_settings.store);
    // Height and separator are moved off their defaults first, so that the expectations below can
    // hold only if ReadText overwrites them.
    other.SetLegendHeight(7);
    other.SetAnd2(QStringLiteral("x"));
    other.ReadText(lines);
    EXPECT_EQ(other.GetLegendHeight(), -1);
    EXPECT_EQ(other.GetLegendWidth(), -1);
    EXPECT_EQ(other.GetAnd2(), QStringLiteral(": "));
    EXPECT_EQ(other.GetAnd3(), QStringLiteral(", "));
}

TEST_F(CChartDefnTest, ReadTextEdgeRows)
{
    // Each row starts from 99, a value no row gives as input, so a field left alone can be told
    // from one read as 0.
    struct Case {
        QStringList lines;
        quint32 yMax; // starting from 99
        const char* why;
    };
    // The wrap-around rows work modulo 2^32: 4294967297 is 2^32 + 1 and reads as 1, while -2
    // becomes 2^32 - 2, which is 4294967294.
    const Case cases[] {
        { { QStringLiteral("IntPlotType=5") }, 99, "no IntYMax= line leaves the field" },
        { { QStringLiteral("IntYMax=abc") }, 0, "no digits read as 0" },
        { { QStringLiteral("IntYMax= 12x") }, 12, "leading blank skipped, digits up to the first other" },
        { { QStringLiteral("IntYMax=4294967295") }, 4294967295u, "unsigned form of -1" },
        { { QStringLiteral("IntYMax=4294967297") }, 1, "32-bit wrap-around" },
        { { QStringLiteral("IntYMax=-2") }, 4294967294u, "sign" },
        { { QStringLiteral("StgDisplayTitle=Disk IntYMax=7"), QStringLiteral("IntYMax=3") }, 3,
            "the line that begins with the key wins over a title holding it" },
        { { QStringLiteral(" IntYMax=5"), QStringLiteral("IntYMax2=6") }, 5,
            "without a line that begins with the key, the first line holding it" },
    };
    for (const Case& c : cases) {
        // A new object for each row, so that nothing read from one row reaches the next.
        CChartDefn defn(m_settings.store);
        defn.SetYMax(99);
        defn.ReadText(c.lines);
        EXPECT_EQ(defn.GetYMax(), c.yMax) << c.why;
    }
    CChartDefn defn(m_settings.store);
    defn.ReadText({ QStringLiteral("StgColumn1Code=DR"), QStringLiteral("StgAnd2= - ") });
    EXPECT_EQ(defn.GetColumn1(), QString()) << "\"StgColumn1=\" is not in the line of StgColumn1Code";
    EXPECT_EQ(defn.GetColumn1Code(), QStringLiteral("DR"));
    EXPECT_EQ(defn.GetAnd2(), QStringLiteral(" - ")) << "blanks belong to the value";
}

// Puts other fields' keys, equals signs included, inside free texts. The reader has to prefer the
// line that begins with a key: the title holds "IntYMax=7" and "IntMaxPoints=3", yet 40 and the
// default 25000 come back, and the second separator stays ", " although the first one's text holds
// "StgAnd3=;".
TEST_F(CChartDefnTest, TextsHoldingOtherKeysComeBackWhole)
{
    m_defn.SetDisplayTitle(QStringLiteral("Disk IntYMax=7 IntMaxPoints=3"));
    m_defn.SetAnd2(QStringLiteral("StgAnd3=; StgColumn1="));
    m_defn.SetColumn1(QStringLiteral("Name StgColumn1Code=XX"));
    m_defn.SetColumn1Code(QStringLiteral("C1"));
    m_defn.SetYMax(40);
    QStringList lines;
    m_defn.WriteText(lines);
    CChartDefn other(m_settings.store);
    other.ReadText(lines);
    EXPECT_EQ(other.GetDisplayTitle(), m_defn.GetDisplayTitle());
    EXPECT_EQ(other.GetAnd2(), m_defn.GetAnd2());
    EXPECT_EQ(other.GetAnd3(), QStringLiteral(", "));
    EXPECT_EQ(other.GetColumn1(), m_defn.GetColumn1());
    EXPECT_EQ(other.GetColumn1Code(), QStringLiteral("C1"));
    EXPECT_EQ(other.GetYMax(), 40u);
    EXPECT_EQ(other.GetMaxPoints(), 25000u);
}

// A label takes the value at the set's index from each of the named columns and joins them with
// the two separators. For set 0 that is "SRV1", ": ", "C:", ", " and "System".
TEST_F(CChartDefnTest, KeyValuesMakeTheSetLabels)
{
    m_defn.SetColumn1(QStringLiteral("Computer"));
    m_defn.SetColumn2(QStringLiteral("Drive"));
    m_defn.SetColumn3(QStringLiteral("Label"));
    m_defn.SetAdd2(true);
    m_defn.SetAdd3(true);
    for (const char* name : { "SRV1", "SRV2", "SRV3" })
        m_defn.AddKeyValue(QStringLiteral("Computer"), QString::fromLatin1(name));
    EXPECT_EQ(m_defn.GetDataSetCount(), 3);
    m_defn.AddKeyValue(QStringLiteral("Drive"), QStringLiteral("C:"));
    // One drive follows three computers, so the count drops from 3 to 1; it is neither the longest
    // list nor a total.
    EXPECT_EQ(m_defn.GetDataSetCount(), 1) << "the count follows the column last added to";
    m_defn.AddKeyValue(QStringLiteral("Drive"), QStringLiteral("D:"));
    m_defn.AddKeyValue(QStringLiteral("Label"), QStringLiteral("System"));
    EXPECT_EQ(m_defn.GetSetLabel(0), QStringLiteral("SRV1: C:, System"));
    EXPECT_EQ(m_defn.GetSetLabel(1), QStringLiteral("SRV2: D:, ")) << "a short list gives an empty piece";
    // Index 7 is past the end of all three lists: the pieces are empty but both separators remain.
    EXPECT_EQ(m_defn.GetSetLabel(7), QStringLiteral(": , "));
    m_defn.SetColumn1(QStringLiteral("Gone"));
    // With both additions off their separators go too, so the label rests on the first column
    // alone, and no values are held for "Gone".
    m_defn.SetAdd2(false);
    m_defn.SetAdd3(false);
    EXPECT_EQ(m_defn.GetSetLabel(0), QString()) << "a column not held gives an empty piece";

    QStringList columns;
    m_defn.GetKeyColumns(columns);
    EXPECT_EQ(columns, QStringList({ QStringLiteral("Computer"), QStringLiteral("Drive"), QStringLiteral("Label") }));
    QStringList values;
    m_defn.GetKeyValues(QStringLiteral("Drive"), values);
    EXPECT_EQ(values, QStringList({ QStringLiteral("C:"), QStringLiteral("D:") }));

    CChartDefn copy(m_settings.store);
    copy.AddKeyValue(QStringLiteral("Own"), QStringLiteral("x"));
    copy.Copy(m_defn);
    // The list still holds the three names from above; the single entry expected shows that
    // GetKeyColumns replaces a list's content and does not append to it.
    copy.GetKeyColumns(columns);
    EXPECT_EQ(columns, QStringList({ QStringLiteral("Own") })) << "Copy leaves the key values";
    EXPECT_EQ(copy.GetDataSetCount(), m_defn.GetDataSetCount());
    EXPECT_EQ(copy.GetColumn1(), QStringLiteral("Gone"));
    m_defn.ClearKeyValues();
    EXPECT_EQ(m_defn.GetDataSetCount(), 0);
}

// Slot 0 holds the unit and slot 1 the count. Units 0, 1 and 2 are minutes, hours and days: 30 *
// 60 is 1800, 2 * 3600 is 7200 and 7 * 86400 is 604800. A unit outside these gives 0 whatever the
// count.
TEST_F(CChartDefnTest, TimeFramesInSeconds)
{
    const struct {
        qint32 unit;
        qint32 count;
        qint64 seconds;
    } cases[] { { 0, 30, 1800 }, { 1, 2, 7200 }, { 2, 7, 604800 }, { 3, 5, 0 }, { -1, 5, 0 } };
    for (const auto& c : cases) {
        m_defn.SetTimeFrame(0, c.unit);
        m_defn.SetTimeFrame(1, c.count);
        EXPECT_EQ(m_defn.GetTimeFrameSeconds(), c.seconds) << c.unit;
    }
}

// A stored name is "Chart-Defn ", the display title, a blank and the field's name, so the title
// has to be set before saving or loading. Charts with the same title share their stored values.
TEST_F(CChartDefnTest, SettingsStoreRoundTripUnderTheDisplayTitle)
{
    settings::CSettingsStore& store = m_settings.store;
    m_defn.SetDisplayTitle(QStringLiteral("Disk Space"));
    m_defn.SetDataColumn(QStringLiteral("Free"));
    m_defn.SetMaxPoints(5000);
    m_defn.SetLegendWidth(-1);
    m_defn.SetTimeFrame(0, 1);
    m_defn.SaveSettings();
    EXPECT_EQ(
        store.GetString(QStringLiteral("Chart-Defn Disk Space m_strDataColumn"), QString()), QStringLiteral("Free"));
    EXPECT_EQ(store.GetInt(QStringLiteral("Chart-Defn Disk Space m_dwMaxPoints"), 0), 5000);
    EXPECT_EQ(store.GetInt(QStringLiteral("Chart-Defn Disk Space m_dwLegendWidth"), 0), -1);
    EXPECT_EQ(store.GetInt(QStringLiteral("Chart-Defn Disk Space m_nTimeFrame_0"), 0), 1);
    EXPECT_EQ(store.GetInt(QStringLiteral("Chart-Defn Disk Space m_colBackground"), 0), 13417386);

    CChartDefn loaded(store);
    loaded.SetDisplayTitle(QStringLiteral("Disk Space"));
    // The field holds 9 and the store is given 4 directly, so reading 4 proves that the value came
    // from the store and not from the object.
    loaded.SetThickness(9);
    store.SetInt(QStringLiteral("Chart-Defn Disk Space m_dwThickness"), 4);
    loaded.LoadSettings();
    EXPECT_EQ(loaded.GetDataColumn(), QStringLiteral("Free"));
    EXPECT_EQ(loaded.GetMaxPoints(), 5000u);
    EXPECT_EQ(loaded.GetTimeFrame(0), 1);
    EXPECT_EQ(loaded.GetThickness(), 4u);

    // Nothing is stored under this title, so LoadSettings has to keep the 9 and not put a default
    // in its place.
    CChartDefn fresh(store);
    fresh.SetDisplayTitle(QStringLiteral("Never Saved"));
    fresh.SetThickness(9);
    fresh.LoadSettings();
    EXPECT_EQ(fresh.GetThickness(), 9u) << "a value never stored leaves the field";

    // An empty title is saved all the same; the blanks before and after it then stand side by side
    // in the name.
    CChartDefn untitled(store);
    untitled.SetYMax(77);
    untitled.SaveSettings();
    EXPECT_EQ(store.GetInt(QStringLiteral("Chart-Defn  m_dwYMax"), 0), 77) << "two blanks for an empty title";
}

} // namespace chart_defn_test
} // namespace tw::charts

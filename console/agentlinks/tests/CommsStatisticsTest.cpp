// The statistics snapshot's state codes and its cut texts.

#include "console/agentlinks/CommsStatistics.h"

#include "console/agentlinks/AgentLink.h"

#include <gtest/gtest.h>

namespace tw::connections {
namespace comms_statistics_test {

// Checks two conversions made for the statistics: a link state to its code, and a text to a
// limited length counted in UTF-16 units.
TEST(CommsStatisticsTest, ConnectedAndFailedLinksHaveTheirCodesAndEveryOtherStateTwo)
{
    EXPECT_EQ(StatisticsStateOf(kLinkConnected), kStatisticsConnected);
    EXPECT_EQ(StatisticsStateOf(kLinkFailed), kStatisticsFailed);
    // The bare 99 shows that a number outside the named states listed here also falls to the
    // general code instead of failing.
    for (const int state : { int(kLinkConnecting), int(kLinkIdle), int(kLinkUnderWay), 99 })
        EXPECT_EQ(StatisticsStateOf(state), kStatisticsOther) << state;
}

TEST(CommsStatisticsTest, TextsAreCutTo255UnitsWithoutSplittingASurrogatePair)
{
    const QString title(300, u'a');
    EXPECT_EQ(CutStatisticsText(title), QString(255, u'a'));
    EXPECT_EQ(CutStatisticsText(QStringLiteral("short")), QStringLiteral("short"));
    // A pair at units 254 and 255 goes whole, leaving 254.
    const QString paired = QString(254, u'b') + QString::fromUcs4(U"\U0001F600") + QStringLiteral("tail");
    EXPECT_EQ(CutStatisticsText(paired), QString(254, u'b'));
    const QString caption(400, u'c');
    // The caption limit replaces the default of 255: 400 units are cut to 256, one more than a
    // title keeps.
    EXPECT_EQ(CutStatisticsText(caption, kStatisticsCaptionLimit).size(), 256);
}

} // namespace comms_statistics_test
} // namespace tw::connections

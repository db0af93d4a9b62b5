// The alarms a refresh did not raise again: gone, or outstanding with the
// raise stamp they had when the refresh started.

#include "console/display/RefreshAlarms.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace refresh_alarms_test {

TEST(RefreshAlarmsTest, CollectsTheAlarmsGoneOrNotRaisedAgainInTheStartOrder)
{
    struct Case {
        const char* name;
        QList<quint32> startIds, startStamps, endIds, endStamps, expected;
    };
    const Case cases[] = {
        { "nothing taken at the start", {}, {}, { 7 }, { 1 }, {} },
        { "raised again with a new stamp", { 7 }, { 1 }, { 7 }, { 2 }, {} },
        { "still outstanding with its stamp", { 7 }, { 1 }, { 7 }, { 1 }, { 7 } },
        { "no longer outstanding", { 7 }, { 1 }, {}, {}, { 7 } },
        { "a mix, in the start order", { 9, 7, 8 }, { 5, 1, 3 }, { 8, 7, 10 }, { 4, 1, 1 }, { 9, 7 } },
    };
    for (const Case& item : cases)
        EXPECT_EQ(AlarmsNotRaisedAgain(item.startIds, item.startStamps, item.endIds, item.endStamps), item.expected)
            << item.name;
}

} // namespace refresh_alarms_test
} // namespace tw::display

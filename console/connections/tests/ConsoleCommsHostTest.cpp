/*
 * Checks that a comms host takes its trace flags from any preferences source, here one set by
 * hand, both when it is built and after each later change, and that the source can still change
 * once the host is gone.
 */
#include "console/connections/ConsoleCommsHost.h"

#include "console/connections/tests/CommsPreferencesHolder.h"

#include <memory>

#include <gtest/gtest.h>

namespace tw::connections {
namespace console_comms_host_test {

TEST(ConsoleCommsHostTest, TheHostTracesAsTheSettingsSayUntilItGoes)
{
    testing::CommsPreferencesHolder settings;
    CommsPreferences tracing;
    tracing.traceSent = true;
    settings.set(tracing);

    auto host = std::make_unique<CConsoleCommsHost>(settings);
    EXPECT_FALSE(host->traceReceived());
    EXPECT_TRUE(host->traceSent());

    tracing.traceReceived = true;
    tracing.traceSent = false;
    // No call is made on the host itself; the new flags can reach it only through the source.
    settings.set(tracing);
    EXPECT_TRUE(host->traceReceived());
    EXPECT_FALSE(host->traceSent());

    host.reset();
    settings.set(CommsPreferences()); // reaches no host that has gone
    EXPECT_EQ(settings.GetCommsPreferences(), CommsPreferences());
}

} // namespace console_comms_host_test
} // namespace tw::connections

/*
 * Checks that the communication settings signal real changes only, and that a comms host follows
 * them for as long as it lives. Both tests change values through set() and watch the effect from
 * outside, by a signal spy or by the host's trace flags.
 */
#include "console/connections/CommsSettings.h"

#include "console/connections/ConsoleCommsHost.h"

#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace tw::connections {
namespace comms_settings_test {

TEST(CommsSettingsTest, OnlyAChangedValueIsSignalled)
{
    CommsSettings settings;
    EXPECT_EQ(settings.get(), CommsPreferences());
    QSignalSpy changed(&settings, &CommsSettings::changed);

    // Equal to the built-in values the settings start with, so this is no change.
    settings.set(CommsPreferences());
    EXPECT_EQ(changed.count(), 0);

    CommsPreferences fastest;
    fastest.encryption = 1;
    settings.set(fastest);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings.get().encryption, 1);
    settings.set(fastest);
    EXPECT_EQ(changed.count(), 1);
}

TEST(CommsSettingsTest, TheCommsHostTracesAsTheSettingsSayUntilItGoes)
{
    CommsSettings settings;
    CommsPreferences tracing;
    tracing.traceSent = true;
    settings.set(tracing);

    auto host = std::make_unique<CConsoleCommsHost>(settings);
    EXPECT_FALSE(host->traceReceived());
    EXPECT_TRUE(host->traceSent());

    tracing.traceReceived = true;
    tracing.traceSent = false;
    // Both flags flip at once, so a host that had only copied the values when it was built would
    // fail both checks.
    settings.set(tracing);
    EXPECT_TRUE(host->traceReceived());
    EXPECT_FALSE(host->traceSent());

    host.reset();
    settings.set(CommsPreferences()); // reaches no host that has gone
    EXPECT_EQ(settings.get(), CommsPreferences());
}

} // namespace comms_settings_test
} // namespace tw::connections

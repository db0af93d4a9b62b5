/*
 * Puts service backends through one shared lifecycle and compares failures by their Windows error
 * codes. The fake backend runs it directly; the systemd backend runs it in the user's own systemd
 * instance, and is skipped where systemctl cannot be called. Further systemd tests work in a
 * temporary unit folder without systemctl, where only the unit file can change. One of them lets
 * two threads create the same services at the same time.
 */
#include "platform/service/FakeServiceControl.h"
#include "platform/service/SystemdServiceControl.h"

#include "platform/winerror/WinErrorCodes.h"
#include "testing/TempFolder.h"
#include "testing/UnitVerifier.h"

#include <unistd.h>

#include <array>
#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tw::service {
namespace service_control_test {

constexpr int kNotInstalled = static_cast<int>(winerror::ERROR_SERVICE_DOES_NOT_EXIST);
constexpr int kExists = static_cast<int>(winerror::ERROR_SERVICE_EXISTS);
constexpr int kNotActive = static_cast<int>(winerror::ERROR_SERVICE_NOT_ACTIVE);

ServiceUnit sleeper(std::string name)
{
    // Sleeping for 600 seconds keeps the service running long enough for the checks after Start.
    // The empty account leaves the user unset, and the true asks for automatic start, which the
    // lifecycle expects to read back.
    return { std::move(name), "Tarnwell test sleeper", "/bin/sleep", { "600" }, {}, true, {} };
}

// Create, report, start, stop, set to manual start and delete one service,
// as every backend must.
void runLifecycle(ServiceControl& control, const std::string& name)
{
    // Before Create, a missing service must give its own error, and Stop must not confuse it with
    // a service that is merely not running.
    EXPECT_EQ(control.Open(name).code(), kNotInstalled);
    EXPECT_EQ(control.Query(name).status().code(), kNotInstalled);
    EXPECT_EQ(control.Stop(name).code(), kNotInstalled);
    const Status created = control.Create(sleeper(name));
    ASSERT_TRUE(created) << created.message();
    EXPECT_EQ(control.Create(sleeper(name)).code(), kExists);
    EXPECT_TRUE(control.Open(name));
    Result<ServiceState> state = control.Query(name);
    ASSERT_TRUE(state) << state.status().message();
    EXPECT_EQ(state->startType, StartType::Automatic);
    // Automatic start takes effect at boot; creating the service must not start it.
    EXPECT_FALSE(state->running);
    EXPECT_EQ(control.Stop(name).code(), kNotActive);

    const Status started = control.Start(name);
    ASSERT_TRUE(started) << started.message();
    EXPECT_TRUE(control.Query(name)->running);
    ASSERT_TRUE(control.Stop(name));
    EXPECT_FALSE(control.Query(name)->running);

    ASSERT_TRUE(control.SetManualStart(name));
    EXPECT_EQ(control.Query(name)->startType, StartType::Demand);
    // Started again so that Delete meets a running service and has to cope with it.
    ASSERT_TRUE(control.Start(name));
    ASSERT_TRUE(control.Delete(name));
    EXPECT_EQ(control.Query(name).status().code(), kNotInstalled);
    EXPECT_EQ(control.Delete(name).code(), kNotInstalled);
}

TEST(FakeServiceControlTest, RunsTheLifecycle)
{
    FakeServiceControl control;
    runLifecycle(control, "KOR Autostart");
    EXPECT_EQ(control.Find("KOR Autostart"), nullptr);
}

TEST(FakeServiceControlTest, SetFailuresFailTheirOperationUntilCleared)
{
    FakeServiceControl control;
    ASSERT_TRUE(control.Create(sleeper("one")));
    control.Fail(FakeServiceControl::Operation::Start, Status::error("Access is denied.", 5));
    EXPECT_EQ(control.Start("one").message(), "Access is denied.");
    // A forced failure must also leave the state alone: the service is still stopped.
    EXPECT_FALSE(control.Query("one")->running);
    control.ClearFailures();
    EXPECT_TRUE(control.Start("one"));
    ASSERT_NE(control.Find("one"), nullptr);
    EXPECT_EQ(control.Find("one")->unit.arguments, std::vector<std::string> { "600" });
}

TEST(SystemdServiceControlTest, WithoutSystemctlOnlyTheUnitFileIsHandled)
{
    const testsupport::TempFolder folder("tw-units");
    UnitControl unitControl;
    unitControl.unitFolder = folder.path();
    // callSystemctl keeps its default; the messages expected below show that systemctl is then not
    // called.
    unitControl.whyNotCalled = "no systemd here";
    SystemdServiceControl control(unitControl);

    EXPECT_EQ(control.Query("KOR Autostart").status().code(), kNotInstalled);
    const Status created = control.Create(sleeper("KOR Autostart"));
    // Create fails because the unit could not be enabled, yet the file is written. That is why the
    // second Create below finds the service existing, while Query gets past the file check and
    // fails at systemctl.
    EXPECT_FALSE(created);
    EXPECT_EQ(created.message(), "systemctl was not called (no systemd here): the unit is written but not enabled");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "kor-autostart.service"));
    const testsupport::UnitVerdict verdict = testsupport::verifyUnit(folder.path() / "kor-autostart.service");
    // A machine without the verifying tool passes here; only a verdict against the unit fails the
    // test.
    EXPECT_TRUE(verdict.passed || verdict.toolMissing) << verdict.messages;
    EXPECT_EQ(control.Create(sleeper("KOR Autostart")).code(), kExists);
    EXPECT_EQ(control.Query("KOR Autostart").status().message(), "systemctl was not called (no systemd here)");
    EXPECT_TRUE(control.Delete("KOR Autostart"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "kor-autostart.service"));
}

// Two callers creating one service at once: one writes its unit, the other
// is told that the service exists.
TEST(SystemdServiceControlTest, OfTwoCreatingOneServiceOneIsToldItExists)
{
    const testsupport::TempFolder folder("tw-units");
    UnitControl unitControl;
    unitControl.unitFolder = folder.path();
    unitControl.whyNotCalled = "no systemd here";
    constexpr int kRounds = 100;
    constexpr int kCreators = 2;
    // Each thread writes only its own row, and the rows are read after both threads have been
    // joined, so no lock is needed.
    std::array<std::array<int, kRounds>, kCreators> codes {};
    std::barrier start(kCreators);
    std::vector<std::thread> creators;
    for (int creator = 0; creator < kCreators; ++creator) {
        creators.emplace_back([&, creator] {
            // Each thread has its own control object, so the two meet only in the unit folder.
            SystemdServiceControl control(unitControl);
            for (int round = 0; round < kRounds; ++round) {
                // Both threads wait here in each round, so their Create calls for the same name
                // start together. The barrier resets itself for the next round.
                start.arrive_and_wait();
                codes[creator][round] = control.Create(sleeper("Service " + std::to_string(round))).code();
            }
        });
    }
    for (std::thread& creator : creators)
        creator.join();
    for (int round = 0; round < kRounds; ++round) {
        int told = 0;
        // The winner does not get an ok status either, since systemctl is not called, so the test
        // counts the "exists" answers. A count of 0 would mean that both believed they had written
        // the unit, 2 that neither did.
        for (const auto& creatorCodes : codes)
            told += creatorCodes[round] == kExists ? 1 : 0;
        EXPECT_EQ(told, 1) << "round " << round;
    }
}

TEST(SystemdServiceControlTest, RunsTheLifecycleInTheUserInstance)
{
    const UnitControl unitControl = UnitControl::forUserInstance();
    if (!unitControl.callSystemctl)
        GTEST_SKIP() << "not run: " << unitControl.whyNotCalled;
    EXPECT_EQ(unitControl.systemctlOptions, std::vector<std::string> { "--user" });
    SystemdServiceControl control(unitControl);
    // This runs in the user's real systemd instance, so the process id in the name keeps test runs
    // going on at the same time from touching each other's unit.
    runLifecycle(control, "Tarnwell Service Control Test " + std::to_string(::getpid()));
}

} // namespace service_control_test
} // namespace tw::service

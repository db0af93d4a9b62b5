/*
 * Checks how ExitWindowsEx reads its option and force texts and which error text a refusal gives.
 * A RecordingControl stands in for the system, so no test restarts or logs off the computer
 * running it.
 */
#include "agentmodule/src/machine/ShutdownRequest.h"

#include <gtest/gtest.h>

namespace tw::quenra::machine {
namespace shutdown_request_test {

// Writes down each request and returns the preset answer; a default Status counts as success, so
// only the refusal test sets one.
class RecordingControl final : public PowerControl {
public:
    Status Reboot(bool force) override { return record("reboot", force); }
    Status PowerOff(bool force) override { return record("poweroff", force); }
    Status LogOff(bool force) override { return record("logoff", force); }

    std::vector<std::string> requests;
    Status answer;

private:
    Status record(const std::string& what, bool force)
    {
        requests.push_back(what + (force ? " forced" : ""));
        return answer;
    }
};

TEST(ShutdownRequestTest, OptionWords)
{
    struct Row {
        const char* option;
        const char* force;
        const char* request; // null: nothing requested
        const char* error;
        bool result;
    };
    // "shutdown and reboot" restarts because "reboot" is looked for first. The force texts "abc"
    // and "2" show that no number means unforced and every nonzero number forced.
    const Row rows[] = {
        { "Reboot now", "0", "reboot", "Reboot started", true },
        { "please LOGOFF", "1", "logoff forced", "Logoff started", true },
        { "shutdown", "abc", "poweroff", "Shutdown started", true },
        { "shutdown and reboot", "2", "reboot forced", "Reboot started", true },
        { "halt", "1", nullptr, "Unknown option: halt", false },
    };
    for (const Row& row : rows) {
        RecordingControl control;
        // Starts with a stale text to show that each outcome replaces it.
        std::string error = "old";
        EXPECT_EQ(ExitWindowsEx(row.option, row.force, control, error), row.result) << row.option;
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(control.requests,
            row.request == nullptr ? std::vector<std::string>() : std::vector<std::string> { row.request });
    }
}

TEST(ShutdownRequestTest, RefusalsGiveTheContextOfTheForm)
{
    // Only a log-off without force names ExitWindows(); the same option with force names the other
    // call.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        { "logoff", "0", "ExitWindows(): " },
        { "logoff", "1", "ExitWindowsEx(): " },
        { "reboot", "0", "ExitWindowsEx(): " },
    };
    for (const auto& [option, force, context] : rows) {
        RecordingControl control;
        control.answer = Status::error("refused", 5);
        std::string error;
        EXPECT_FALSE(ExitWindowsEx(option, force, control, error));
        EXPECT_TRUE(error.starts_with(context)) << error;
        // The control's code 5 has to reach the end of the formatted text.
        EXPECT_TRUE(error.ends_with("(5)")) << error;
    }
}

} // namespace shutdown_request_test
} // namespace tw::quenra::machine

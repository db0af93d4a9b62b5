/*
 * Compares the keys RecordKeys returns with keys that expectedKey builds from scratch. One test
 * steps through six ranges of neighbouring numbers, with a fresh RecordKeys for each; the other
 * jumps between numbers and logs on a single object. Both call StartLog before the first Key, and
 * the second test calls it again when the log changes.
 */
#include "agentmodule/src/eventlog/RecordKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::quenra::eventlog {
namespace record_keys_test {

// Numbers from 2147483648 up read as negative: 4294967295 gives "Application -1".
std::string expectedKey(const std::string& log, std::uint32_t number)
{
    return log + ' ' + std::to_string(static_cast<std::int32_t>(number));
}

struct Walk {
    const char* name;
    std::uint32_t first;
    int step; // +1 forwards, -1 backwards
    std::uint32_t records;
};

// Every key of a walk reads as its number written anew, across each carry,
// a change of length, zero, the sign and the wrap past 32 bits.
TEST(RecordKeysTest, EveryKeyOfAWalkReadsAsItsNumberWrittenAnew)
{
    const Walk walks[] = {
        { "forwards over the carries", 0, +1, 1100 },
        { "backwards over the borrows", 1100, -1, 1101 },
        { "forwards past the largest signed number", 2147483640u, +1, 20 },
        { "backwards through zero to the negatives", 5, -1, 12 },
        { "forwards through the negatives to zero", 0xFFFFFFF0u, +1, 30 },
        { "backwards from the smallest signed number", 2147483650u, -1, 6 },
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        RecordKeys keys;
        keys.StartLog("Application");
        std::uint32_t number = walk.first;
        // A step of -1 is added as 4294967295 and the sum wraps, so 0 is followed by 4294967295.
        for (std::uint32_t i = 0; i < walk.records; ++i, number += static_cast<std::uint32_t>(walk.step))
            ASSERT_EQ(keys.Key(number), expectedKey("Application", number)) << number;
    }
}

TEST(RecordKeysTest, JumpsAndAnotherLogWriteTheKeyAnew)
{
    RecordKeys keys;
    std::string started;
    // Repeats 7, moves to a log whose name begins the previous one, and drops a digit from 1000000
    // to 999999.
    const std::vector<std::pair<std::string, std::uint32_t>> calls = {
        { "System", 99 },
        { "System", 100 },
        { "System", 7 },
        { "System", 7 },
        { "Application", 8 },
        { "App", 9 },
        { "Application", 10 },
        { "Application", 1000000 },
        { "Application", 999999 },
        { "", 1 },
        { "", 0 },
    };
    for (const auto& [log, number] : calls) {
        if (log != started)
            keys.StartLog(started = log);
        EXPECT_EQ(keys.Key(number), expectedKey(log, number));
    }
}

} // namespace record_keys_test
} // namespace tw::quenra::eventlog

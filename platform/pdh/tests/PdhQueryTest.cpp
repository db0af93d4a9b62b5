/*
 * Drives the query interface from outside, as a client would: building counter paths, adding
 * counters by path, and collecting samples to calculate from. The path tests need no collection,
 * while the last test depends on the order open, add, collect, read raw values, calculate, close.
 * It runs on the live machine's counters, so it checks ranges and not exact values.
 */
#include "platform/pdh/PdhApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace pdh_query_test {

using namespace tw::pdh;

std::string makePath(const char* object, const char* counter, const char* instance, std::uint32_t index)
{
    CounterPathElements elements;
    elements.objectName = object;
    elements.counterName = counter;
    elements.instanceName = instance;
    elements.instanceIndex = index;
    char buffer[1024];
    // The size goes in as the buffer's capacity.
    std::uint32_t size = sizeof buffer;
    EXPECT_EQ(PdhMakeCounterPathA(&elements, buffer, &size, 0), kOk);
    return buffer;
}

TEST(PdhQueryTest, CounterPaths)
{
    EXPECT_EQ(
        makePath("Processor", "% Processor Time", "_Total", kNoInstanceIndex), "\\Processor(_Total)\\% Processor Time");
    EXPECT_EQ(makePath("Memory", "Available Bytes", "", kNoInstanceIndex), "\\Memory\\Available Bytes");
    // An index other than kNoInstanceIndex is appended to the instance name as "#2".
    EXPECT_EQ(makePath("Processor", "% User Time", "0", 2), "\\Processor(0#2)\\% User Time");
    CounterPathElements elements;
    elements.objectName = "Memory";
    elements.counterName = "Available Bytes";
    std::uint32_t size = 4;
    char small[4];
    EXPECT_EQ(PdhMakeCounterPathA(&elements, small, &size, 0), kMoreData);
    // On kMoreData the size becomes what the path needs: 23 characters for "\Memory\Available
    // Bytes" and 1 for the terminating zero.
    EXPECT_EQ(size, 24u);
}

TEST(PdhQueryTest, AddingReportsWhatIsMissing)
{
    PdhQueryHandle query = nullptr;
    ASSERT_EQ(PdhOpenQueryA(nullptr, 0, &query), kOk);
    // The statuses show how far each path got: a path must parse, then name this machine, an
    // object, a counter and an instance. An instance on Memory is refused as missing, and so is
    // index 1 of _Total.
    const std::pair<const char*, PdhStatus> cases[] = {
        { "\\Processor(_Total)\\% Processor Time", kOk },
        { "\\processor(_total)\\% processor time", kOk },
        { "\\Memory\\Available Bytes", kOk },
        { "\\No Object\\Counter", kNoObject },
        { "\\Memory\\No Counter", kNoCounter },
        { "\\Processor(999999)\\% User Time", kNoInstance },
        { "\\Processor(_Total#1)\\% User Time", kNoInstance },
        { "\\Memory(x)\\Available Bytes", kNoInstance },
        { "Memory", kBadCounterName },
        { "\\\\elsewhere-host-name\\Memory\\Available Bytes", kNoMachine },
    };
    for (const auto& [path, status] : cases) {
        PdhCounterHandle counter = nullptr;
        EXPECT_EQ(PdhAddCounterA(query, path, 0, &counter), status) << path;
    }
    // The counters added above are still in the query when it closes.
    EXPECT_EQ(PdhCloseQuery(query), kOk);
}

TEST(PdhQueryTest, TwoCollectionsGiveRatesAndInformationHasTheScale)
{
    PdhQueryHandle query = nullptr;
    ASSERT_EQ(PdhOpenQueryA(nullptr, 0, &query), kOk);
    PdhCounterHandle processor = nullptr;
    PdhCounterHandle uptime = nullptr;
    PdhCounterHandle memory = nullptr;
    ASSERT_EQ(PdhAddCounterA(query, "\\Processor(_Total)\\% Processor Time", 0, &processor), kOk);
    ASSERT_EQ(PdhAddCounterA(query, "\\System\\System Up Time", 0, &uptime), kOk);
    ASSERT_EQ(PdhAddCounterA(query, "\\Memory\\Available Bytes", 0, &memory), kOk);

    std::uint32_t size = 0;
    // The first call passes no buffer and only learns the size; the second fills a buffer of that
    // size.
    ASSERT_EQ(PdhGetCounterInfoA(memory, 0, &size, nullptr), kMoreData);
    std::vector<char> buffer(size);
    auto* info = reinterpret_cast<CounterInfo*>(buffer.data());
    ASSERT_EQ(PdhGetCounterInfoA(memory, 0, &size, info), kOk);
    EXPECT_EQ(info->defaultScale, -6);
    EXPECT_STREQ(info->counterName, "Available Bytes");
    EXPECT_STREQ(info->fullPath, "\\Memory\\Available Bytes");

    ASSERT_EQ(PdhCollectQueryData(query), kOk);
    RawCounter first;
    std::uint32_t type = 0;
    ASSERT_EQ(PdhGetRawCounterValue(processor, &type, &first), kOk);
    EXPECT_EQ(first.status, kNewData);
    FormattedValue value;
    // The same sample on both sides gives a total difference of 0, so no percentage exists yet.
    EXPECT_EQ(PdhCalculateCounterFromRawValue(processor, kFormatDouble, &first, &first, &value), kNegativeDenominator);

    // Some work between the samples so that ticks pass.
    volatile std::uint64_t sum = 0;
    // Starting as a copy of the first sample makes the loop run at least once. It ends as soon as
    // the total tick count moves, which the percentage divides by; the limit of 200 rounds keeps a
    // count that stands still from hanging the test.
    RawCounter second = first;
    for (int round = 0; round < 200 && second.secondValue == first.secondValue; ++round) {
        for (int i = 0; i < 2000000; ++i)
            sum = sum + std::uint64_t(i);
        ASSERT_EQ(PdhCollectQueryData(query), kOk);
        ASSERT_EQ(PdhGetRawCounterValue(processor, &type, &second), kOk);
    }
    ASSERT_GT(second.secondValue, first.secondValue);
    ASSERT_EQ(PdhCalculateCounterFromRawValue(processor, kFormatDouble, &second, &first, &value), kOk);
    EXPECT_GE(value.doubleValue, 0.0);
    EXPECT_LE(value.doubleValue, 100.0);
    RawCounter up;
    ASSERT_EQ(PdhGetRawCounterValue(uptime, &type, &up), kOk);
    // Up time needs no second collection: one sample serves as both newer and older, where a rate
    // would fail.
    ASSERT_EQ(PdhCalculateCounterFromRawValue(uptime, kFormatDouble, &up, &up, &value), kOk);
    EXPECT_GT(value.doubleValue, 0.0);

    // A counter can be removed on its own while the query still holds the others.
    EXPECT_EQ(PdhRemoveCounter(memory), kOk);
    EXPECT_EQ(PdhCloseQuery(query), kOk);
}

} // namespace pdh_query_test

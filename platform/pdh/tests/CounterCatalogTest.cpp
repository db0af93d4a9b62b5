/*
 * Checks the counter catalog with made-up numbers instead of a live system: lookup by name, values
 * worked out from two samples, samples drawn from a hand-filled snapshot, and the byte form of a
 * sample. Two helpers find a definition and build a sample, and tables pair inputs with the
 * results that follow from them.
 */
#include "platform/pdh/CounterCatalog.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/pdh/RawSample.h"

namespace counter_catalog_test {

using namespace tw::pdh;

const CounterDefinition& counter(const char* object, const char* name)
{
    bool objectFound = false;
    const CounterDefinition* found = FindCounter(object, name, objectFound);
    EXPECT_NE(found, nullptr) << object << " " << name;
    return *found;
}

RawCounter raw(std::uint64_t time, std::int64_t first, std::int64_t second = 0)
{
    return { kNewData, time, first, second, 0 };
}

TEST(CounterCatalogTest, NamesCompareWithoutCase)
{
    bool objectFound = false;
    EXPECT_NE(FindCounter("processor", "% processor time", objectFound), nullptr);
    // The flag tells the two misses apart: a known object with an unknown counter leaves it true,
    // an unknown object makes it false.
    EXPECT_EQ(FindCounter("Processor", "No Such Counter", objectFound), nullptr);
    EXPECT_TRUE(objectFound);
    EXPECT_EQ(FindCounter("No Object", "% Processor Time", objectFound), nullptr);
    EXPECT_FALSE(objectFound);
}

TEST(CounterCatalogTest, ValuesFromTwoSamples)
{
    struct Case {
        const char* object;
        const char* name;
        RawCounter newer;
        RawCounter older;
        PdhStatus status;
        double value;
    };
    // Idle grows by 150 - 50 = 100 of 400 - 200 = 200 ticks, so the processor was 50% busy; user
    // time grows by 50 of 200, 25%. File times count 100 ns units, so 400 reads in 20000000 units
    // are 400 / 2 s = 200 per second. Up time is (50000000 - 10000000) / 10^7 = 4 s. An unchanged
    // total or time leaves nothing to divide by, hence kNegativeDenominator.
    const Case cases[] = {
        { "Processor", "% Processor Time", raw(20, 150, 400), raw(10, 50, 200), kOk, 50.0 },
        { "Processor", "% User Time", raw(20, 150, 400), raw(10, 100, 200), kOk, 25.0 },
        { "Processor", "% Processor Time", raw(10, 50, 200), raw(10, 50, 200), kNegativeDenominator, 0 },
        { "PhysicalDisk", "Disk Reads/sec", raw(30000000, 500), raw(10000000, 100), kOk, 200.0 },
        { "PhysicalDisk", "Disk Reads/sec", raw(10000000, 100), raw(10000000, 100), kNegativeDenominator, 0 },
        { "Memory", "Available MBytes", raw(5, 42), raw(5, 42), kOk, 42.0 },
        { "System", "System Up Time", raw(50000000, 10000000), raw(0, 0), kOk, 4.0 },
        // Counts below the old ones, as after a restart, and totals past
        // 2^63 read as the unsigned counts they are.
        { "PhysicalDisk", "Disk Reads/sec", raw(30000000, 100), raw(10000000, 500), kNegativeValue, 0 },
        { "PhysicalDisk", "Disk Reads/sec", raw(30000000, 100), raw(10000000, INT64_MIN), kNegativeValue, 0 },
        { "Processor", "% Processor Time", raw(20, 50, 400), raw(10, 150, 200), kNegativeValue, 0 },
        { "Processor", "% Processor Time", raw(20, 150, 100), raw(10, 50, INT64_MIN), kNegativeDenominator, 0 },
        { "Processor", "% User Time", raw(20, INT64_MIN, 400), raw(10, 0, 200), kOk, 100.0 * 0x1p63 / 200 },
    };
    for (const Case& c : cases) {
        const FormattedValue value = Calculate(counter(c.object, c.name), c.newer, c.older);
        EXPECT_EQ(value.status, c.status) << c.name;
        EXPECT_DOUBLE_EQ(value.doubleValue, c.value) << c.name;
    }
}

TEST(CounterCatalogTest, SamplesComeFromTheirInstance)
{
    ProcSnapshot snapshot;
    snapshot.timeStamp = 9;
    snapshot.cpus = { { "0", 1, 2, 3, 10 }, { "_Total", 5, 6, 7, 20 } };
    snapshot.disks = { { "sda", 1, 2, 3, 4 } };
    snapshot.interfaces = { { "eth0", 100, 50 } };
    snapshot.availableBytes = 3 * 1024 * 1024;
    // % Processor Time samples the idle count, 7, not a busy one. The write bytes are 4 sectors of
    // 512, the interface total is 100 + 50, and 3 MiB reads as 3. Memory has no instances, so its
    // instance name is empty.
    const std::pair<std::pair<const char*, const char*>, std::pair<const char*, std::int64_t>> cases[] = {
        { { "Processor", "% Processor Time" }, { "_Total", 7 } },
        { { "PhysicalDisk", "Disk Write Bytes/sec" }, { "sda", 4 * 512 } },
        { { "Network Interface", "Bytes Total/sec" }, { "eth0", 150 } },
        { { "Memory", "Available MBytes" }, { "", 3 } },
    };
    for (const auto& [name, expected] : cases) {
        const auto sample = TakeSample(counter(name.first, name.second), expected.first, snapshot);
        ASSERT_TRUE(sample) << name.second;
        EXPECT_EQ(sample->firstValue, expected.second) << name.second;
        EXPECT_EQ(sample->timeStamp, 9u);
    }
    // There is no sample for a CPU the snapshot lacks, nor for an instance name given to an object
    // without instances.
    EXPECT_FALSE(TakeSample(counter("Processor", "% User Time"), "7", snapshot));
    EXPECT_FALSE(TakeSample(counter("Memory", "Available Bytes"), "x", snapshot));
    EXPECT_EQ(Instances(counter("Processor", "% User Time"), snapshot), (std::vector<std::string> { "0", "_Total" }));
}

TEST(CounterCatalogTest, RawSampleFileFormRoundTrips)
{
    // The negative value and the bit above 32 would expose a lost sign or a cut width.
    const RawCounter sample { 0xC0000BBA, 0x0102030405060708ULL, -5, 1LL << 40, 7 };
    const std::string bytes = EncodeRawSample(sample);
    ASSERT_EQ(bytes.size(), 40u);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xBA\x0B\x00\xC0\0\0\0\0", 8));
    EXPECT_EQ(bytes.substr(8, 8), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    const RawCounter back = DecodeRawSample(bytes);
    EXPECT_EQ(back.status, sample.status);
    EXPECT_EQ(back.timeStamp, sample.timeStamp);
    EXPECT_EQ(back.firstValue, -5);
    EXPECT_EQ(back.secondValue, 1LL << 40);
    EXPECT_EQ(back.multiCount, 7u);
}

} // namespace counter_catalog_test

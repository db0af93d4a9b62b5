/*
 * Checks how string buffers are handed out by length, counted and given back. A buffer goes to one
 * of thirteen pools, or to the heap above 512 characters, and the pools' allocated and free counts
 * show where it went. The parameterised test takes the pools as it finds them, while the fixture
 * tests compare exact counts and need pools that start with nothing allocated. Recovery gives back
 * chunks whose blocks are all free, which shows in the same counts.
 */
#include "console/core/StringBufferPools.h"

#include "console/core/BufferPool.h"
#include "console/core/tests/RecoveredStringPools.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <thread>
#include <vector>

namespace tw {
namespace string_buffer_pools_test {

struct LengthCase {
    std::int32_t length;
    // A heap buffer gets exactly the length asked for, so 513 gives 513; a pooled one gets its
    // pool's capacity, so 5 gives 8.
    std::int32_t capacity;
    int pool; // -1: a heap buffer
};

class StringBufferLengthTest : public testing::TestWithParam<LengthCase> { };

TEST_P(StringBufferLengthTest, GoesToTheSmallestPoolThatHoldsIt)
{
    const LengthCase c = GetParam();
    StringBufferHeader* buffer = AllocStringBuffer(c.length);
    EXPECT_EQ(buffer->refs, 1);
    EXPECT_EQ(buffer->length, c.length);
    EXPECT_EQ(buffer->capacity, c.capacity);
    EXPECT_EQ(buffer->chars()[c.length], u'\0');
    EXPECT_EQ(StringPoolForLength(c.length), c.pool);
    // The whole capacity is usable.
    for (std::int32_t i = 0; i <= buffer->capacity; ++i)
        buffer->chars()[i] = u'x';

    // The loop ran up to and including index capacity, so the terminator is overwritten too (five
    // characters for capacity 4), and the free has to work without one.
    FreeStringBuffer(buffer);
    if (c.pool >= 0) {
        // At least 64 and not exactly 64: this fixture does not empty the pools, so earlier tests
        // may have left chunks in them.
        EXPECT_GE(GetStringPool(c.pool).GetAllocatedCount(), 64u);
        EXPECT_EQ(GetStringPool(c.pool).GetFreeCount(), GetStringPool(c.pool).GetAllocatedCount());
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, StringBufferLengthTest,
    testing::Values(LengthCase { 1, 4, 0 }, LengthCase { 3, 4, 0 }, LengthCase { 4, 4, 0 }, LengthCase { 5, 8, 1 },
        LengthCase { 36, 36, 8 }, LengthCase { 37, 64, 9 }, LengthCase { 128, 128, 10 }, LengthCase { 512, 512, 12 },
        LengthCase { 513, 513, -1 }));

using StringBufferPoolsTest = test::RecoveredStringPools;

TEST_F(StringBufferPoolsTest, LengthZeroIsTheSharedEmptyBuffer)
{
    StringBufferHeader* empty = AllocStringBuffer(0);
    EXPECT_EQ(empty, AllocStringBuffer(0));
    EXPECT_EQ(empty->refs, -1);
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(empty->chars()[0], u'\0');
    // The count is -1 before and after, so freeing the shared buffer neither counts it down nor
    // releases it.
    FreeStringBuffer(empty);
    EXPECT_EQ(AllocStringBuffer(0)->refs, -1);
}

TEST_F(StringBufferPoolsTest, UsageReportOfUntouchedPoolsNamesAllThirteenSizes)
{
    QStringList lines;
    ReportStringBufferUsage(lines);
    // Each size is the pool's capacity plus two: 4 gives 6, 36 gives 38 and 512 gives 514.
    const QStringList expected = {
        QStringLiteral("String buffer size = 6, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 10, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 14, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 18, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 22, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 26, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 30, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 34, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 38, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 66, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 130, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 258, Allocated = 0, Free = 0"),
        QStringLiteral("String buffer size = 514, Allocated = 0, Free = 0"),
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(StringBufferPoolsTest, RecoveryReportsFiguresFromBeforeAndFreesTheChunks)
{
    FreeStringBuffer(AllocStringBuffer(3));
    // Length 20 goes to the fifth pool, reported as size 22. This buffer stays out during the
    // recovery, so 63 of 64 blocks are free and the chunk has to stay.
    StringBufferHeader* kept = AllocStringBuffer(20);
    FreeStringBuffer(AllocStringBuffer(20));

    QStringList lines { QStringLiteral("old line") };
    RecoverStringBuffersReport(lines);
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("Buffer size = 6, Allocated = 64, Free = 64, Recovered = 64"));
    EXPECT_EQ(lines[1], QStringLiteral("Buffer size = 10, Allocated = 0, Free = 0, Recovered = 0"));
    EXPECT_EQ(lines[4], QStringLiteral("Buffer size = 22, Allocated = 64, Free = 63, Recovered = 0"));
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^Memory usage: before = \\d{1,3}(,\\d{3})* KB, after = \\d{1,3}(,\\d{3})* KB$"))
                    .match(lines[13])
                    .hasMatch())
        << lines[13].toStdString();

    // The report gave the counts from before the recovery, so it takes a second look to see the
    // first pool down to 0.
    QStringList usage;
    ReportStringBufferUsage(usage);
    EXPECT_EQ(usage[0], QStringLiteral("String buffer size = 6, Allocated = 0, Free = 0"));
    EXPECT_EQ(usage[4], QStringLiteral("String buffer size = 22, Allocated = 64, Free = 63"));
    FreeStringBuffer(kept);
}

TEST_F(StringBufferPoolsTest, SilentRecoveryGivesTheSameBlocksBack)
{
    FreeStringBuffer(AllocStringBuffer(300));
    RecoverStringBuffers();
    // 300 is above 256, so the buffer came from the last pool, index 12.
    EXPECT_EQ(GetStringPool(12).GetAllocatedCount(), 0u);
}

TEST_F(StringBufferPoolsTest, BuffersFreedOnAThreadThatHasEndedAreAllBackInTheirPools)
{
    // One buffer of each pooled length, allocated on one thread and freed on another. Both threads
    // are joined before the counts are read; a block that stayed with an ended thread would leave
    // the free count short and keep its chunk from being recovered.
    std::vector<StringBufferHeader*> buffers;
    std::thread([&] {
        for (std::int32_t length = 1; length <= 512; ++length)
            buffers.push_back(AllocStringBuffer(length));
    }).join();
    std::thread([&] {
        for (StringBufferHeader* buffer : buffers)
            FreeStringBuffer(buffer);
    }).join();
    for (int i = 0; i < kStringPoolCount; ++i)
        EXPECT_EQ(GetStringPool(i).GetFreeCount(), GetStringPool(i).GetAllocatedCount()) << "pool " << i;
    RecoverStringBuffers();
    for (int i = 0; i < kStringPoolCount; ++i)
        EXPECT_EQ(GetStringPool(i).GetAllocatedCount(), 0u) << "pool " << i;
}

TEST_F(StringBufferPoolsTest, WorkingSetIsInKilobytesRoundedUp)
{
    EXPECT_EQ(KilobytesRoundedUp(0), 0u);
    EXPECT_EQ(KilobytesRoundedUp(1), 1u);
    EXPECT_EQ(KilobytesRoundedUp(1024), 1u);
    EXPECT_EQ(KilobytesRoundedUp(1025), 2u);
    EXPECT_GT(GetWorkingSetKB(), 0u);
}

} // namespace string_buffer_pools_test
} // namespace tw

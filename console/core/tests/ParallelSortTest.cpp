/*
 * Checks the sorts that order one list and carry others along row by row. SortParallelArrays
 * orders by key texts and takes its companions as references or as pointers, where null leaves one
 * out; two further functions move pointers with numbers or texts. All of them report a companion
 * that is too short by returning false.
 */
#include "console/core/ParallelSort.h"

#include "console/core/tests/TextLists.h"

#include <gtest/gtest.h>

namespace tw {
namespace parallel_sort_test {

using test::Texts;

TEST(ParallelSortTest, SortsEveryArrayByTheKeyText)
{
    QStringList keys = Texts({ "b", "a", "c" });
    QStringList names = Texts({ "B", "A", "C" });
    QList<std::uint32_t> numbers { 2, 1, 3 };
    QList<std::uint32_t> more { 20, 10, 30 };
    ASSERT_TRUE(SortParallelArrays(keys, names, numbers, more));
    EXPECT_EQ(keys, Texts({ "a", "b", "c" }));
    EXPECT_EQ(names, Texts({ "A", "B", "C" }));
    EXPECT_EQ(numbers, (QList<std::uint32_t> { 1, 2, 3 }));
    EXPECT_EQ(more, (QList<std::uint32_t> { 10, 20, 30 }));
}

TEST(ParallelSortTest, ComparesCodeUnitsSoCapitalsComeFirst)
{
    QStringList keys = Texts({ "a", "B" });
    QStringList other = Texts({ "1", "2" });
    ASSERT_TRUE(SortParallelArrays(keys, other));
    // "B" is code unit 0x42 and "a" is 0x61, so the capital sorts first whatever the locale's
    // order.
    EXPECT_EQ(keys, Texts({ "B", "a" }));
    EXPECT_EQ(other, Texts({ "2", "1" }));
}

TEST(ParallelSortTest, LeavesElementsPastTheKeysAndRefusesShortArrays)
{
    QStringList keys = Texts({ "b", "a" });
    QStringList longer = Texts({ "x", "y", "tail" });
    ASSERT_TRUE(SortParallelArrays(keys, &longer, nullptr, nullptr, nullptr));
    // Two keys mean two rows; the third element lies past them and stays in place.
    EXPECT_EQ(longer, Texts({ "y", "x", "tail" }));

    QList<std::uint32_t> shorter { 1 };
    // One number for two keys is too few, and the call must refuse before it moves anything.
    EXPECT_FALSE(SortParallelArrays(keys, &longer, nullptr, &shorter, nullptr));
    EXPECT_EQ(keys, Texts({ "a", "b" }));
}

TEST(ParallelSortTest, OneRowIsLeftUntouched)
{
    QStringList keys = Texts({ "z" });
    QList<std::uint32_t> numbers { 7 };
    QList<void*> pointers { &numbers };
    // The key list is also passed as its own companion, which must do no harm with a single row.
    EXPECT_TRUE(SortParallelArrays(keys, &keys, nullptr, &numbers, nullptr));
    EXPECT_TRUE(SortNumbersWithPointers(numbers, pointers));
    EXPECT_TRUE(SortStringsWithPointers(keys, pointers));
    EXPECT_EQ(keys, Texts({ "z" }));
    EXPECT_EQ(pointers.first(), &numbers);
}

TEST(ParallelSortTest, SortsPointersWithTheirNumbersAndTexts)
{
    int first = 0;
    int second = 0;
    int third = 0;
    // 3000000000 is above the signed 32-bit maximum of 2147483647; compared as signed it would be
    // negative and come first.
    QList<std::uint32_t> numbers { 3000000000u, 5, 40 };
    QList<void*> pointers { &first, &second, &third };
    ASSERT_TRUE(SortNumbersWithPointers(numbers, pointers));
    EXPECT_EQ(numbers, (QList<std::uint32_t> { 5, 40, 3000000000u }));
    EXPECT_EQ(pointers, (QList<void*> { &second, &third, &first }));

    QStringList names = Texts({ "m", "c", "x" });
    ASSERT_TRUE(SortStringsWithPointers(names, pointers));
    EXPECT_EQ(names, Texts({ "c", "m", "x" }));
    // The pointers start from the previous order, second, third, first, paired with m, c, x;
    // sorting to c, m, x gives third, second, first.
    EXPECT_EQ(pointers, (QList<void*> { &third, &second, &first }));

    QList<void*> tooFew { &first };
    EXPECT_FALSE(SortStringsWithPointers(names, tooFew));
}

} // namespace parallel_sort_test
} // namespace tw

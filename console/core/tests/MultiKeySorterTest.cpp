/*
 * Checks CMultiKeySorter, which sorts several lists as the columns of one table. The lists are
 * registered first, most significant key first, each with its direction (true for ascending); Sort
 * then reorders them in place, so they must live until it has run.
 */
#include "console/core/MultiKeySorter.h"

#include <gtest/gtest.h>

namespace tw {
namespace multi_key_sorter_test {

TEST(MultiKeySorterTest, SortsByADescendingNumberKey)
{
    QList<std::uint32_t> numbers { 1, 3, 2 };
    CMultiKeySorter sorter;
    sorter.AddNumberKey(numbers, false);
    sorter.Sort();
    EXPECT_EQ(numbers, (QList<std::uint32_t> { 3, 2, 1 }));
}

TEST(MultiKeySorterTest, LaterKeysDecideBetweenEqualEarlierOnes)
{
    QStringList names { QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("a") };
    QList<std::uint32_t> numbers { 5, 4, 9 };
    CMultiKeySorter sorter;
    sorter.AddStringKey(names, true);
    sorter.AddNumberKey(numbers, true);
    sorter.Sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("x") }));
    // The "a" row comes first and brings its 9 along; the two "x" rows tie and are ordered by
    // number, 4 before 5.
    EXPECT_EQ(numbers, (QList<std::uint32_t> { 9, 4, 5 }));
}

TEST(MultiKeySorterTest, EachKeyHasItsOwnDirection)
{
    QStringList names { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") };
    QList<std::uint32_t> numbers { 1, 2, 3, 4 };
    CMultiKeySorter sorter;
    sorter.AddStringKey(names, true);
    sorter.AddNumberKey(numbers, false);
    sorter.Sort();
    EXPECT_EQ(
        names, (QStringList { QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b") }));
    // Within equal names the numbers descend: the "a" rows give 4, 2 and the "b" rows 3, 1.
    EXPECT_EQ(numbers, (QList<std::uint32_t> { 4, 2, 3, 1 }));
}

TEST(MultiKeySorterTest, TakesAtMostTenKeysAndLeavesOneRowAlone)
{
    QList<std::uint32_t> one { 42 };
    CMultiKeySorter sorter;
    for (int i = 0; i < CMultiKeySorter::kMaxKeys; ++i)
        EXPECT_TRUE(sorter.AddNumberKey(one, true));
    // A key beyond the limit is refused by the return value.
    EXPECT_FALSE(sorter.AddNumberKey(one, true));
    sorter.Sort();
    EXPECT_EQ(one, QList<std::uint32_t> { 42 });
}

} // namespace multi_key_sorter_test
} // namespace tw

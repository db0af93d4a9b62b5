/*
 * Checks that ids count up from 1, that Find gives a pointer to the stored object or null, and
 * that Remove hands the object to the caller.
 */
#include "agentmodule/src/core/HandleTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw::quenra {
namespace handle_table_test {

TEST(HandleTableTest, IdsFindTheirObjectsAndAreNeverGivenTwice)
{
    HandleTable<std::unique_ptr<std::string>> table;
    const std::int64_t first = table.Add(std::make_unique<std::string>("first"));
    const std::int64_t second = table.Add(std::make_unique<std::string>("second"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    ASSERT_NE(table.Find(second), nullptr);
    EXPECT_EQ(**table.Find(second), "second");

    const auto removed = table.Remove(first);
    ASSERT_TRUE(removed);
    EXPECT_EQ(**removed, "first");
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_FALSE(table.Remove(first)) << "a closed id stays closed";
    // One of two places is free by now, yet the next id is 3, so an old id cannot reach a newer
    // object.
    EXPECT_EQ(table.Add(std::make_unique<std::string>("third")), 3);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(-7), nullptr);
    EXPECT_EQ(table.Size(), 2u);
}

} // namespace handle_table_test
} // namespace tw::quenra

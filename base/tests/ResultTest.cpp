/*
 * Checks that a Result yields its value or its failed Status, and that a failure stays one
 * whatever code it is given.
 */
#include "base/Result.h"

#include <gtest/gtest.h>

#include <memory>

using tw::Result;
using tw::Status;

TEST(Result, HoldsValueOrFailure)
{
    Result<int> good = 7;
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 7);
    EXPECT_TRUE(good.status().isOk());

    Result<int> bad = Status::error("disk full", 28);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.status().code(), 28);
    EXPECT_EQ(bad.status().message(), "disk full");
}

TEST(Result, ErrorWithoutCodeIsStillAFailure)
{
    EXPECT_FALSE(Status::error("x", 0).isOk());
    EXPECT_EQ(Status::error("x").code(), -1);
}

TEST(Result, MovesOutMoveOnlyValues)
{
    Result<std::unique_ptr<int>> r = std::make_unique<int>(3);
    // Only value() on an rvalue moves the pointer out; the lvalue overloads return references.
    std::unique_ptr<int> p = std::move(r).value();
    EXPECT_EQ(*p, 3);
}

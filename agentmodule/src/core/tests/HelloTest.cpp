/*
 * Checks, by writing into a StringSink, that the greeting ends its line and that a null text does
 * not stop later writes.
 */
#include "agentmodule/src/core/Hello.h"

#include <gtest/gtest.h>

namespace tw::quenra {
namespace hello_test {

TEST(HelloTest, WritesTheGreetingLine)
{
    StringSink output;
    machine::Hello(output);
    EXPECT_EQ(output.Text(), "Hello, world!\n");
}

TEST(HelloTest, ANullTextIsWrittenAsNull)
{
    StringSink output;
    output.WriteText(nullptr);
    output.WriteText("x");
    EXPECT_EQ(output.Text(), "(null)x");
}

} // namespace hello_test
} // namespace tw::quenra

#include "platform/odbc/OdbcText.h"

#include <gtest/gtest.h>

namespace tw::odbc {
namespace odbc_text_test {

// Narrow text reads as the wide read of the same text into a buffer of
// `maxUnits` units would.
TEST(OdbcTextTest, NarrowTextIsCutAndMendedAsAWideRead)
{
    struct Case {
        std::string utf8;
        size_t maxUnits;
        std::string read;
    };
    const Case cases[] = {
        { "plain", 10, "plain" },
        { "", 0, "" },
        { "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 9, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80" }, // café € 😀
        { "caf\xC3\xA9 cut here", 5, "caf\xC3\xA9 " },
        { "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 2, "\xE2\x82\xAC\xE2\x82\xAC" },
        { "ab\xF0\x9F\x98\x80", 4, "ab\xF0\x9F\x98\x80" },
        // The pair of 😀 would be cut after its first unit: it is left out.
        { "ab\xF0\x9F\x98\x80", 3, "ab" },
        { "\xF0\x9F\x98\x80", 1, "" },
        // Bytes that are not UTF-8 read as Latin-1.
        { "caf\xE9", 10, "caf\xC3\xA9" },
        { "caf\xE9 au lait", 4, "caf\xC3\xA9" },
        { "A\xC0\xAF"
          "B",
            10,
            "A\xC3\x80\xC2\xAF"
            "B" },
    };
    for (const Case& c : cases) {
        // The text read before is replaced, whichever path the read takes.
        std::string read = "a text read before, longer than any case";
        assignFromNarrow(read, c.utf8, c.maxUnits);
        EXPECT_EQ(read, c.read) << c.utf8 << " / " << c.maxUnits;
    }
}

} // namespace odbc_text_test
} // namespace tw::odbc

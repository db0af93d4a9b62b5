/*
 * Checks how SplitCommandLine turns a command line into words, with one row for each quoting rule.
 */
#include "common/text/CommandLineWords.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace command_line_words_test {

TEST(CommandLineWordsTest, WindowsRules)
{
    // Backslashes count as escapes only in front of a quote: two become one and the quote keeps
    // its meaning, three become a backslash and a literal quote. Elsewhere, as in a\b\\c, they
    // stay. A doubled quote inside quotes gives one quote, and an unclosed quote runs to the end.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        { "a b  c", { "a", "b", "c" } },
        { "\"C:\\Program Files\\\\\" x", { "C:\\Program Files\\", "x" } },
        { "\"/opt/my tools/svc\" -d \"two words\"", { "/opt/my tools/svc", "-d", "two words" } },
        { "x\"a b\"y", { "xa by" } },
        { "a\\b\\\\c", { "a\\b\\\\c" } },
        { "\\\"quoted\\\"", { "\"quoted\"" } },
        { "a\\\\\\\"b", { "a\\\"b" } },
        { "\"a\"\"b\" c", { "a\"b", "c" } },
        { "\"\" b", { "", "b" } },
        { "\"open end", { "open end" } },
        { "\"/opt/grüße/ü\" é", { "/opt/grüße/ü", "é" } },
        { " \t ", {} },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SplitCommandLine(text), expected) << text;
}

} // namespace command_line_words_test
} // namespace tw::text

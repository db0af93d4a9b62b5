/*
 * Checks byte strings against their expected UTF-8 form, with one wide-text conversion at the end.
 */
#include "agentmodule/src/core/AnsiText.h"

#include <gtest/gtest.h>

namespace tw::quenra {
namespace ansi_text_test {

TEST(AnsiTextTest, ValidUtf8PassesAndOtherBytesReadAsWindows1252)
{
    // The literal is split before "e" because a hex escape would take that letter as another
    // digit. "cut" ends inside a three-byte sequence, so E4 and B8 convert singly.
    const std::pair<std::string, std::string> cases[] = {
        { "plain", "plain" },
        { "Gr\xC3\xBC\xC3\x9F"
          "e",
            "Gr\xC3\xBC\xC3\x9F"
            "e" },
        { "\xE4\xB8\x80\xF0\x9F\x98\x80", "\xE4\xB8\x80\xF0\x9F\x98\x80" },
        { "caf\xE9", "caf\xC3\xA9" },
        { "\x80 euro", "\xE2\x82\xAC euro" },
        { "\xC0\xAF", "\xC3\x80\xC2\xAF" }, // an overlong form is two Windows-1252 bytes
        { "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC" }, // a surrogate as well
        { "cut\xE4\xB8", "cut\xC3\xA4\xC2\xB8" },
    };
    for (const auto& [ansi, utf8] : cases)
        EXPECT_EQ(AnsiToUtf8(ansi), utf8);
    EXPECT_EQ(AnsiToWide("caf\xE9"), u"caf\u00E9");
}

} // namespace ansi_text_test
} // namespace tw::quenra

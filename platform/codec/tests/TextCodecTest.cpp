/*
 * Pins down the conversions between UTF-8, UTF-16, Latin-1 and Windows-1252, mostly against bytes
 * written out by hand, so that an expectation does not rest on the codec itself. What cannot be
 * converted turns into U+FFFD or a question mark, or is read as Latin-1, depending on the
 * function. Round trips and shifted offsets then check that the conversions agree with one
 * another.
 */
#include "platform/codec/TextCodec.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

using namespace tw::codec;

TEST(TextCodec, Utf16RoundTripKeepsSurrogatePairs)
{
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // A é € 😀
    const std::u16string units = utf8ToUtf16(text);
    // U+1F600 needs two units: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D
    // and whose lower ten 0x200 give 0xDE00.
    EXPECT_EQ(units, (std::u16string { u'A', 0x00E9, 0x20AC, 0xD83D, 0xDE00 }));
    EXPECT_EQ(utf16ToUtf8(units), text);
}

TEST(TextCodec, MalformedInputBecomesReplacementCharacter)
{
    struct Case {
        std::string input;
        std::u16string expected;
    };
    // A malformed run gives one U+FFFD, not one for each byte: the three bytes of the encoded
    // surrogate become a single unit.
    const Case cases[] = {
        { "\xC0\xAF", u"\uFFFD" }, // overlong '/'
        { "\xED\xA0\x80", u"\uFFFD" }, // encoded surrogate
        { "a\xE2\x82", u"a\uFFFD" }, // truncated sequence
        { "\xFF", u"\uFFFD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToUtf16(c.input), c.expected) << c.input;
    // A high surrogate without its low half is replaced alone; the x after it is not swallowed.
    EXPECT_EQ(utf16ToUtf8(std::u16string { 0xD800, u'x' }), "\xEF\xBF\xBDx");
}

TEST(TextCodec, WellFormedUtf8IsWhatDecodesWithoutReplacement)
{
    struct Case {
        std::string input;
        bool wellFormed;
    };
    // U+FFFD written in the input is well formed, so looking for it in decoded text would not do
    // as a test for damage.
    const Case cases[] = {
        { "", true },
        { "plain ASCII text longer than one word", true },
        { "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 after", true }, // A é € 😀
        { "kept \xEF\xBF\xBD as it is", true }, // U+FFFD itself
        { "\xC0\xAF", false }, // overlong '/'
        { "\xED\xA0\x80", false }, // encoded surrogate
        { "text then a\xE2\x82", false }, // truncated sequence
        { "\xEF\xBF", false }, // truncated U+FFFD
        { "caf\xE9", false }, // a Latin-1 byte
        { "\xF4\x90\x80\x80", false }, // above U+10FFFF
        { "\xFF", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWellFormedUtf8(c.input), c.wellFormed) << c.input;
}

TEST(TextCodec, MalformedBytesReadAsLatin1WhereWellFormedUtf8IsKept)
{
    struct Case {
        std::string input;
        std::u16string expected;
    };
    // A malformed byte keeps its value here, 0xE9 becoming U+00E9, where utf8ToUtf16 gives U+FFFD.
    // EF BF BD is well formed and so stays one character instead of three.
    const Case cases[] = {
        { "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"A\u00E9\u20AC\U0001F600" },
        { "caf\xE9 au lait", u"caf\u00E9 au lait" }, // Latin-1 text
        { "\xC0\xAF", u"\u00C0\u00AF" }, // overlong '/'
        { "a\xE2\x82", u"a\u00E2\u0082" }, // truncated sequence
        { "\xEF\xBF\xBD", u"\uFFFD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8OrLatin1ToUtf16(c.input), c.expected) << c.input;
}

TEST(TextCodec, LittleEndianBytes)
{
    // The explicit lengths keep the NUL bytes, at which a plain literal would end.
    EXPECT_EQ(utf8ToUtf16LeBytes("A\xE2\x82\xAC"), std::string("A\0\xAC\x20", 4));
    // The fifth byte is half a unit and is dropped.
    EXPECT_EQ(utf16FromLeBytes(std::string("A\0\xAC\x20\x01", 5)), (std::u16string { u'A', 0x20AC }));
}

TEST(TextCodec, Windows1252MapsTheHighPunctuation)
{
    // The euro sign and the curly quote have bytes of their own, 0x80 and 0x93; U+4E2D has none
    // and becomes a question mark.
    EXPECT_EQ(utf8ToWindows1252("\xE2\x82\xAC \xC3\xA9 \xE2\x80\x9C \xE4\xB8\xAD"), "\x80 \xE9 \x93 ?");
    // 0x81 has no character in Windows-1252 and passes as U+0081 in both directions, so it
    // survives a round trip.
    EXPECT_EQ(windows1252ToUtf8("\x80\x81\xE9"), "\xE2\x82\xAC\xC2\x81\xC3\xA9");
    EXPECT_EQ(utf8ToWindows1252("\xC2\x81"), "\x81");
}

TEST(TextCodec, Latin1ReplacesWhatItCannotHold)
{
    EXPECT_EQ(utf8ToLatin1("\xC3\xA9\xE2\x82\xAC"), "\xE9?");
    // Byte 0x80 is the control character U+0080 in Latin-1, not the euro sign.
    EXPECT_EQ(latin1ToUtf8("\xE9\x80"), "\xC3\xA9\xC2\x80");
}

// ASCII runs are copied whole, eight bytes at a time: a non-ASCII character
// at every position around a word's edge converts as it does alone.
TEST(TextCodec, CharactersBetweenAsciiRunsAtEveryOffset)
{
    // Head and tail add up to 17 letters, so the character moves from offset 0 to 17, over the
    // word edges at 8 and 16, and either run is empty once.
    for (std::size_t before = 0; before < 18; ++before) {
        const std::string head(before, 'a');
        const std::string tail(17 - before, 'b');
        const std::string utf8 = head + "\xC3\xA9" + tail + "\xE2\x82\xAC";
        EXPECT_EQ(utf8ToLatin1(utf8), head + "\xE9" + tail + "?") << before;
        EXPECT_EQ(latin1ToUtf8(head + "\xE9" + tail), head + "\xC3\xA9" + tail) << before;
        EXPECT_EQ(utf8ToWindows1252(utf8), head + "\xE9" + tail + "\x80") << before;
        EXPECT_EQ(windows1252ToUtf8(head + "\x80" + tail), head + "\xE2\x82\xAC" + tail) << before;
        EXPECT_EQ(utf8ToUtf16(utf8), utf8ToUtf16(head) + u"\u00E9" + utf8ToUtf16(tail) + u"\u20AC") << before;
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(utf8)), utf8) << before;
        const std::string pair = head + "\xF0\x9F\x98\x80" + tail; // a surrogate pair between runs
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(pair)), pair) << before;
        // Cutting after before + 1 units leaves the high surrogate as the last one, with nothing
        // to pair with.
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(pair).substr(0, before + 1)), head + "\xEF\xBF\xBD") << before;
    }
}

TEST(TextCodec, Latin1IntoAStringReplacesItsContents)
{
    // The old contents are longer than the result, so bytes appended to them or left behind would
    // show.
    std::string out = "previous contents, longer than the new ones";
    latin1ToUtf8("caf\xE9", out);
    EXPECT_EQ(out, "caf\xC3\xA9");
    latin1ToUtf8("", out);
    EXPECT_EQ(out, "");
}

// A file a Windows tool saved as UTF-16, in either byte order, reads as the
// same UTF-8 text; bytes without the mark stay as they are.
TEST(TextCodec, Utf16WithItsMarkReadsInTheMarksByteOrder)
{
    const std::string text = "a\xC3\xBC\xF0\x9F\x98\x80\r\n"; // a, u-umlaut, a surrogate pair, CR LF
    const std::string le = utf16ToLeBytes(utf8ToUtf16(text));
    std::string be = le;
    // Only the two bytes within a unit change places; the surrogates keep their order.
    for (std::size_t i = 0; i + 1 < be.size(); i += 2)
        std::swap(be[i], be[i + 1]);
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        { "\xFF\xFE" + le, text },
        { "\xFE\xFF" + be, text },
        { "\xFF\xFE" + le + "x", text }, // an odd last byte
        { "\xFF\xFE", "" },
        { "plain \xC3\xBC", "plain \xC3\xBC" },
        { "\xEF\xBB\xBFutf-8", "\xEF\xBB\xBFutf-8" },
    };
    for (const auto& row : cases)
        EXPECT_EQ(utf16MarkedToUtf8(row.bytes), row.utf8) << row.utf8;
}

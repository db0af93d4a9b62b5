/*
 * Checks the small text functions: cutting, escaping, trimming, reading and writing numbers,
 * searching, replacing and splitting. Most tests are tables of input and expected result, where a
 * failure prints the input or the name of the row. Functions that edit in place run on a copy of
 * the row's input. Many rows use characters of two to four bytes, since the functions must treat a
 * character as a unit although the text is stored as bytes.
 */
#include "common/text/StringUtilities.h"
#include "common/text/Escaping.h"
#include "common/text/NumberText.h"
#include "common/text/SplitText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace tw::text {
namespace string_utilities_test {

// One row for a function that edits in place. Functions with further arguments are wrapped in a
// lambda so that they fit the same signature.
struct EditCase {
    const char* name;
    std::function<void(std::string&)> edit;
    std::string input;
    std::string expected;
};

TEST(StringUtilitiesTest, CutUtf8KeepsWholeCharacters)
{
    // The text is one byte for "a", three for U+20AC and four for U+1F600, 8 in all. Limits 2 and
    // 3 fall inside the second character and therefore give "a" alone.
    const std::pair<std::size_t, std::string_view> cases[] = {
        { 0, "" },
        { 1, "a" },
        { 2, "a" },
        { 3, "a" },
        { 4, "a\xE2\x82\xAC" },
        { 7, "a\xE2\x82\xAC" },
        { 8, "a\xE2\x82\xAC\xF0\x9F\x98\x80" },
        { 100, "a\xE2\x82\xAC\xF0\x9F\x98\x80" },
    };
    for (const auto& [limit, expected] : cases) {
        EXPECT_EQ(cutUtf8("a\xE2\x82\xAC\xF0\x9F\x98\x80", limit), expected) << limit;
        // The owning form must cut at the same place as the view.
        EXPECT_EQ(CutAtCharacter("a\xE2\x82\xAC\xF0\x9F\x98\x80", limit), expected) << limit;
    }
}

// "a", "\u00E9", "\u20AC" and U+1F600: characters of one to four bytes, cut
// at every offset to the last character that fits whole.
TEST(StringUtilitiesTest, CutUtf8AtEveryOffsetOfOneToFourByteCharacters)
{
    const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // Where each character starts, with the end of the text as last entry so that the whole text
    // is a possible result.
    const std::size_t starts[] = { 0, 1, 3, 6, 10 };
    // Runs one past the size, so a limit beyond the end is covered as well.
    for (std::size_t limit = 0; limit <= text.size() + 1; ++limit) {
        // Finds the expected cut independently of the code under test: the last boundary not
        // beyond the limit. A limit of 5 gives 3, so "a" and U+00E9 stay and U+20AC goes.
        std::size_t kept = 0;
        for (const std::size_t start : starts) {
            if (start <= limit)
                kept = start;
        }
        EXPECT_EQ(cutUtf8(text, limit), text.substr(0, kept)) << limit;
    }
}

// Bytes that are no UTF-8: a cut backs up only to a lead byte whose sequence
// runs past it, and at most three bytes; otherwise it is at the limit.
TEST(StringUtilitiesTest, CutUtf8OfInvalidTextStaysAtTheLimit)
{
    const std::string run(10, '\x80');
    // What counts is whether a sequence crosses the limit. In "a\xE2\x82" cut at 2 the lead byte
    // announces three bytes, so it is dropped. After "\xE2" in the run the sequence ends at byte
    // 3, before the limit of 5, and the cut stays at 5. 0xF8 starts no UTF-8 sequence and is kept
    // like any other byte.
    const std::tuple<const char*, std::string, std::size_t, std::string> cases[] = {
        { "run of continuation bytes", run, 4, run.substr(0, 4) },
        { "run after ASCII", "a" + run, 5, "a" + run.substr(0, 4) },
        { "run after a lead byte", "\xE2" + run, 5, "\xE2" + run.substr(0, 4) },
        { "run after a whole character", "\xE2\x82\xAC" + run, 4, "\xE2\x82\xAC\x80" },
        { "stray byte after a whole character", "\xC3\xA9\x80", 2, "\xC3\xA9" },
        { "stray byte after ASCII", "ab\x80", 2, "ab" },
        { "lone lead byte before ASCII",
            "a\xC3"
            "b",
            2, "a\xC3" },
        { "lead byte cut from its continuation", "a\xE2\x82", 2, "a" },
        { "byte that starts no sequence", "a\xF8\x80\x80", 2, "a\xF8" },
    };
    for (const auto& [name, text, limit, expected] : cases) {
        EXPECT_EQ(cutUtf8(text, limit), expected) << name;
        EXPECT_EQ(CutAtCharacter(text, limit), expected) << name;
    }
}

TEST(StringUtilitiesTest, CutUtf16KeepsSurrogatePairsWhole)
{
    // U+1F600 takes two units, so the text has 4. At a limit of 3 half of the pair would fit, and
    // the pair is left out.
    const std::pair<std::size_t, std::u16string_view> cases[] = {
        { 0, u"" },
        { 1, u"a" },
        { 2, u"a\u20AC" },
        { 3, u"a\u20AC" },
        { 4, u"a\u20AC\U0001F600" },
        { 100, u"a\u20AC\U0001F600" },
    };
    for (const auto& [limit, expected] : cases)
        EXPECT_TRUE(cutUtf16(u"a\u20AC\U0001F600", limit) == expected) << limit;
    // A lone surrogate is a unit like any other.
    EXPECT_TRUE(cutUtf16(u"a\xD83D\xD83D", 2) == u"a\xD83D");
}

TEST(StringUtilitiesTest, InPlaceEdits)
{
    // The three HTML forms differ: EscapeHtml also turns blanks into &nbsp;, EscapeHtmlMarkup
    // leaves them, and EscapeHtmlText writes control and non-ASCII characters as decimal
    // references, though 0x7F stays. An "&" that already starts an entity is escaped again, so a
    // text must be escaped exactly once. EscapeUnsafeChars puts its backslash before a whole
    // character, not before each byte. The true flag of EscapeSqlLiteral also puts the wildcards %
    // and _ in brackets.
    const EditCase cases[] = {
        { "html", EscapeHtml, "a <b>", "a&nbsp;&lt;b&gt;" },
        { "html entity", EscapeHtml, "&lt;", "&amp;lt;" },
        { "html quote", EscapeHtml, "say \"hi\"", "say&nbsp;&quot;hi&quot;" },
        { "html keeps non-ASCII", EscapeHtml, "\xC3\xA9", "\xC3\xA9" },
        { "html markup", EscapeHtmlMarkup, "if ($a < $b) \"&\" \xC3\xA9",
            "if ($a &lt; $b) &quot;&amp;&quot; \xC3\xA9" },
        { "html markup twice", EscapeHtmlMarkup, "&lt;", "&amp;lt;" },
        { "html text e-acute", EscapeHtmlText, "\xC3\xA9", "&#233;" },
        { "html text tab", EscapeHtmlText, "\t", "&#9;" },
        { "html text both", EscapeHtmlText, "<\x7F\x01", "&lt;\x7F&#1;" },
        { "html text astral", EscapeHtmlText, "\xF0\x9F\x98\x80", "&#128512;" },
        { "unsafe slash", EscapeUnsafeChars, "a/b c", "a\\/b c" },
        { "unsafe all safe", EscapeUnsafeChars, "Az09 ._,-:{}[]+#", "Az09 ._,-:{}[]+#" },
        { "unsafe perl", EscapeUnsafeChars, "$x@y\"z\\", "\\$x\\@y\\\"z\\\\" },
        { "unsafe non-ASCII whole", EscapeUnsafeChars, "\xC3\xA9\xF0\x9F\x98\x80", "\\\xC3\xA9\\\xF0\x9F\x98\x80" },
        { "unsafe line end", EscapeUnsafeChars, "a\nb", "a\\\nb" },
        { "sh", EscapeShellQuoted, "a\\b $HOME `id` \"q\" 'x' \xC3\xA9",
            "a\\\\b \\$HOME \\`id\\` \\\"q\\\" 'x' \xC3\xA9" },
        { "sh plain", EscapeShellQuoted, "plain text", "plain text" },
        { "dcl", EscapeDclQuoted, "say \"hi\" $x 'y' \\", "say \"\"hi\"\" $x 'y' \\" },
        { "cl", EscapeClQuoted, "O'Neil \"q\" ''", "O''Neil \"q\" ''''" },
        { "sql", [](std::string& s) { EscapeSqlLiteral(s, false); }, "O'Brien 100%", "O''Brien 100%" },
        { "sql like", [](std::string& s) { EscapeSqlLiteral(s, true); }, "100%_x'", "100[%][_]x''" },
        { "replace char", [](std::string& s) { ReplaceChar(s, '/', '\\'); }, "a/b/c", "a\\b\\c" },
        { "replace non-ASCII char", [](std::string& s) { ReplaceChar(s, U'\u00E9', 'e'); }, "caf\xC3\xA9", "cafe" },
        { "replace char with text", [](std::string& s) { ReplaceCharWithText(s, '\n', "\r\n"); }, "a\nb\n",
            "a\r\nb\r\n" },
        { "remove char", [](std::string& s) { RemoveChar(s, ' '); }, " a b ", "ab" },
        { "remove absent char", [](std::string& s) { RemoveChar(s, 'x'); }, "abc", "abc" },
        { "invalid file chars", RemoveInvalidFileChars, "a\\b/c:d*e?f\"g<h>i|j", "abcdefghij" },
    };
    for (const EditCase& c : cases) {
        // The functions change their argument, so the const row is copied first.
        std::string text = c.input;
        c.edit(text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(StringUtilitiesTest, TrimAsciiTakesOnlyTheNamedCharactersAtTheEnds)
{
    // One text with the result of trimming at both ends and at the end alone.
    struct Case {
        std::string_view text;
        std::string_view characters;
        std::string_view both;
        std::string_view end;
    };
    // Trimming stops at the first character not named: with " \t" the outer line ends protect the
    // blanks behind them, and nothing is removed. The no-break space U+00A0 is not ASCII and stays
    // although it looks blank.
    const Case cases[] = {
        { " \t a b \t ", " \t", "a b", " \t a b" },
        { "\r\n key \r\n", " \t", "\r\n key \r\n", "\r\n key \r\n" },
        { "\r\n key \r\n", " \t\r\n", "key", "\r\n key" },
        { " \t\r ", " \t\r", "", "" },
        { "", " ", "", "" },
        { "x", " ", "x", "x" },
        { " \xC2\xA0\xC3\xA9t\xC3\xA9 ", " ", "\xC2\xA0\xC3\xA9t\xC3\xA9", " \xC2\xA0\xC3\xA9t\xC3\xA9" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimAscii(c.text, c.characters), c.both) << c.text;
        EXPECT_EQ(TrimAsciiEnd(c.text, c.characters), c.end) << c.text;
    }
}

TEST(StringUtilitiesTest, AsciiUpperChangesOnlyTheLettersAToZ)
{
    // The characters @ [ ` { used further down are the direct neighbours of the two letter ranges
    // in ASCII, where a wrong bound would show.
    EXPECT_EQ(AsciiUpper("-kA1 zZ"), "-KA1 ZZ");
    EXPECT_EQ(AsciiUpper(""), "");
    // Bytes of other characters stay as they are.
    EXPECT_EQ(AsciiUpper("\xC3\xA4@[`{"), "\xC3\xA4@[`{");
}

TEST(StringUtilitiesTest, ParseInteger)
{
    // Characters that cannot belong to a number are dropped before reading, so "a-1b2" becomes
    // "-12" and "1,234 KB" becomes "1234". What is left is read up to the first character that
    // does not fit: "5-3" gives 5 and "--5" gives 0. Values out of range clamp.
    const std::pair<const char*, std::int32_t> cases[] = {
        { "1,234 KB", 1234 },
        { "12.9", 12 },
        { "-5", -5 },
        { "a-1b2", -12 },
        { "", 0 },
        { "abc", 0 },
        { "--5", 0 },
        { "5-3", 5 },
        { "99999999999", INT32_MAX },
        { "-99999999999", INT32_MIN },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseInteger(text), value) << text;
    // Only the first 255 kept characters count.
    EXPECT_EQ(ParseInteger("-" + std::string(254, '0') + "7"), 0);
    // Here the 7 is character 255, after the sign and 253 zeros, and still counts. With one more
    // zero, as above, it is character 256 and is cut off.
    EXPECT_EQ(ParseInteger("-" + std::string(253, '0') + "7"), -7);
}

// A wide form that cut each unit down to its low byte would take U+0131 for 0x31, the digit 1, and
// read 17 instead of 7.
TEST(StringUtilitiesTest, ParseInteger64KeepsTheSameCharactersInBothForms)
{
    // 3000000000 does not fit 32 bits, so it shows that the whole way is 64 bits wide.
    const std::pair<const char*, std::int64_t> cases[] = {
        { "1,234 KB", 1234 },
        { "3,000,000,000", 3000000000LL },
        { "-5", -5 },
        { "a-1b2", -12 },
        { "n/a", 0 },
        { "99999999999999999999", INT64_MAX },
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseInteger64(text), value) << text;
        const std::string narrow(text);
        // The rows are plain ASCII, so copying byte by byte gives the same text in UTF-16.
        const std::u16string wide(narrow.begin(), narrow.end());
        EXPECT_EQ(ParseInteger64(std::u16string_view(wide)), value) << text;
    }
    // A character whose low byte is a digit is not a digit.
    EXPECT_EQ(ParseInteger64(std::u16string_view(u"\u0131"
                                                 u"7")),
        7);
    // The limit of 255 kept characters holds for this reader too.
    EXPECT_EQ(ParseInteger64("-" + std::string(254, '0') + "7"), 0);
}

TEST(StringUtilitiesTest, ParseDoubleRoundsToSinglePrecision)
{
    // The letter e is dropped like other letters, so "1.5e3" is read as 1.53 and not as 1500. A
    // comma is dropped as well: "-0,75" becomes "-075", which is -75. Reading ends at a second
    // point.
    const std::pair<const char*, float> cases[] = {
        { "1.5e3", 1.53f },
        { "3.14159265", 3.14159265f },
        { "", 0.0f },
        { "+2.5 MB", 2.5f },
        { "-0,75", -75.0f },
        { "1.2.3", 1.2f },
    };
    // Widening a float to double is exact, so the values can be compared for equality; the double
    // 1.2 itself would differ from the widened 1.2f.
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseDouble(text), static_cast<double>(value)) << text;
}

TEST(StringUtilitiesTest, FormatNumberGroupsThousands)
{
    // The values lie on both sides of the first comma and of the 32-bit limit, and the last one is
    // the largest 64-bit value.
    const std::pair<std::uint64_t, const char*> cases[] = {
        { 0, "0" },
        { 999, "999" },
        { 1234, "1,234" },
        { 1234567, "1,234,567" },
        { 4294967295u, "4,294,967,295" },
        { 4294967296u, "4,294,967,296" },
        { 18446744073709551615u, "18,446,744,073,709,551,615" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatNumber(value), text) << value;
    EXPECT_EQ(FormatNumber(1000, " KB"), "1,000 KB");
    // The suffix is left off for 100 but added for 1000, so a caller cannot count on it being
    // there.
    EXPECT_EQ(FormatNumber(100, " KB"), "100");
}

TEST(StringUtilitiesTest, SearchesIgnoringCase)
{
    EXPECT_TRUE(ContainsNoCase("Hello World", "WORLD"));
    EXPECT_TRUE(ContainsNoCase("abc", ""));
    // A part longer than the text cannot occur in it.
    EXPECT_FALSE(ContainsNoCase("abc", "abcd"));
    EXPECT_TRUE(ContainsNoCase("\xC3\x89t\xC3\xA9", "\xC3\xA9T")); // Unicode case, not only ASCII
    EXPECT_EQ(CountChar("a,b,,c", ','), 3u);
    // Characters are counted, not bytes: four bytes give 2.
    EXPECT_EQ(CountChar("\xC3\xA9\xC3\xA9", U'\u00E9'), 2u);
    EXPECT_TRUE(IsAlphanumeric("abc123\xC3\xA9"));
    EXPECT_TRUE(IsAlphanumeric(""));
    EXPECT_FALSE(IsAlphanumeric("ab c"));
    EXPECT_FALSE(IsAlphanumeric("a_b"));
}

TEST(StringUtilitiesTest, ReplaceNoCaseReplacesTheFirstSpelling)
{
    std::string text = "Hello HELLO hello";
    // The first match is spelled "Hello", and just that spelling is replaced; the other two stay.
    EXPECT_TRUE(ReplaceNoCase(text, "hello", "x"));
    EXPECT_EQ(text, "x HELLO hello");

    text = "see \"QuenraLogo.GIF\" and \"QuenraLogo.GIF\"";
    // The quotes belong to the search text. Both places share one spelling, so one call replaces
    // both.
    EXPECT_TRUE(ReplaceNoCase(text, "\"quenralogo.gif\"", "L"));
    EXPECT_EQ(text, "see L and L");

    text = "abc";
    EXPECT_FALSE(ReplaceNoCase(text, "x", "y"));
    // An empty search matches nothing here, although ContainsNoCase finds an empty part in any
    // text.
    EXPECT_FALSE(ReplaceNoCase(text, "", "y"));
    EXPECT_EQ(text, "abc");

    // Positions stay right after multi-byte characters.
    text = "\xC3\xA9\xC3\xA9 ABC abc";
    // "ABC" is the fourth character but starts at byte 5, so a position counted in characters
    // would replace the wrong bytes.
    EXPECT_TRUE(ReplaceNoCase(text, "abc", "-"));
    EXPECT_EQ(text, "\xC3\xA9\xC3\xA9 - abc");
}

TEST(StringUtilitiesTest, ReplaceAllCountsNonOverlapping)
{
    std::string text = "aaaa";
    // The matches are at 0 and 2. The one at 1 overlaps the first and does not count.
    EXPECT_EQ(ReplaceAll(text, "aa", "b"), 2u);
    EXPECT_EQ(text, "bb");
    // An empty search text would match at each position without moving on, so it gives 0 and
    // changes nothing.
    EXPECT_EQ(ReplaceAll(text, "", "x"), 0u);
    // The result is the size of the set, "b" and U+00E9, and not the number of removals; U+00E9
    // does not occur in the text at all.
    EXPECT_EQ(RemoveCharacters(text, "b\xC3\xA9"), 2u);
    EXPECT_EQ(text, "");
}

// One row for a function that returns the parts, so unlike in an EditCase the input is not
// changed.
struct SplitCase {
    const char* name;
    std::function<CStringArrayEx(std::string_view)> split;
    std::string input;
    CStringArrayEx expected;
};

TEST(StringUtilitiesTest, Splits)
{
    const auto semicolon = [](std::string_view t) { return SplitString(t, ';'); };
    const auto comma = [](std::string_view t) { return SplitString(t, ','); };
    // Split takes its second argument both as a whole and as a set: "\r\n" ends one line, and a
    // lone "\r" or "\n" ends one as well.
    const auto crlf = [](std::string_view t) { return Split(t, "\r\n"); };
    // The functions differ at the edges. SplitString keeps an empty part after a final separator,
    // while Split on line ends does not. SplitStringAt searches on one character after the start
    // of a match, so "aaa" has "aa" at 0 and 1 and gives three empty parts. SplitWords separates
    // at blanks alone but trims other white space from each word, so "a\tb" stays whole while the
    // tab in "a \tb" disappears.
    const SplitCase cases[] = {
        { "string empty", semicolon, "", {} },
        { "string one", semicolon, "a", { "a" } },
        { "string trailing", semicolon, "a;", { "a", "" } },
        { "string empties", comma, "a,,b", { "a", "", "b" } },
        { "string only separator", comma, ",", { "", "" } },
        { "string non-ASCII separator", [](std::string_view t) { return SplitString(t, U'\u00A7'); },
            "a\xC2\xA7"
            "b",
            { "a", "b" } },
        { "at", [](std::string_view t) { return SplitStringAt(t, "::"); }, "a::b::", { "a", "b", "" } },
        { "at overlapping", [](std::string_view t) { return SplitStringAt(t, "aa"); }, "aaa", { "", "", "" } },
        { "at overlapping four", [](std::string_view t) { return SplitStringAt(t, "aa"); }, "xaaaa",
            { "x", "", "", "" } },
        { "at empty", [](std::string_view t) { return SplitStringAt(t, ";"); }, "", {} },
        { "words", SplitWords, "  one   two  ", { "one", "two" } },
        { "words blank only", SplitWords, " \t\r\n ", {} },
        { "words tab does not separate", SplitWords, "a\tb c", { "a\tb", "c" } },
        { "words tab after blank trimmed", SplitWords, "a \tb", { "a", "b" } },
        { "lines", crlf, "a\r\nb\r\n", { "a", "b" } },
        { "lines empty line", crlf, "a\r\n\r\nb", { "a", "", "b" } },
        { "lines empty", crlf, "", {} },
        { "lines lone LF", crlf, "a\nb\r\nc", { "a", "b", "c" } },
        { "lines lone CR", crlf, "a\rb", { "a", "b" } },
        { "set", [](std::string_view t) { return Split(t, ",;"); }, "a,b;c", { "a", "b", "c" } },
        { "set whole", [](std::string_view t) { return Split(t, ",;"); }, "a,;b", { "a", "b" } },
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(c.split(c.input), c.expected) << c.name;
}

} // namespace string_utilities_test
} // namespace tw::text

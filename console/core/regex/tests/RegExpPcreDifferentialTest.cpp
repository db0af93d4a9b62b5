// The engine against PCRE2 (16-bit library) on a generated table of patterns
// and subjects within the syntax both read alike: every match position and
// every capture must agree. Each search also runs once more with every start
// position tried, which must not change its result.
//
// The grammar keeps out what the two engines define differently: repeats of
// sub-patterns that can match the empty string, look-behinds of varying
// length, groups inside look-behinds, carriage returns, form feeds and
// vertical tabs in subjects.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/RegExpMatchState.h"
#include "console/core/regex/RegExpPattern.h"
#include "platform/codec/TextCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace reg_exp_pcre_differential_test {

using Groups = std::vector<std::int32_t>; // start and end of each group; empty for no match

// Random patterns from a small grammar, tracking whether each piece can match the empty string.
class PatternGenerator {
public:
    explicit PatternGenerator(std::uint32_t seed)
        : m_random(seed)
    {
    }

    std::string Make()
    {
        m_groups = 0;
        bool nullable = false;
        std::string pattern = Alternation(3, nullable);
        if (m_groups > 0 && Chance(4))
            pattern += "\\1"; // after every group has closed
        return pattern;
    }

private:
    bool Chance(int oneIn) { return Pick(oneIn) == 0; }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    std::string Alternation(int depth, bool& nullable)
    {
        std::string text = Sequence(depth, nullable);
        if (Chance(4)) {
            bool other = false;
            text += "|" + Sequence(depth, other);
            nullable = nullable || other;
        }
        return text;
    }

    std::string Sequence(int depth, bool& nullable)
    {
        std::string text;
        nullable = true;
        const int items = 1 + Pick(3);
        for (int i = 0; i < items; ++i) {
            bool itemNullable = false;
            text += Quantified(depth, itemNullable);
            nullable = nullable && itemNullable;
        }
        return text;
    }

    std::string Quantified(int depth, bool& nullable)
    {
        std::string atom = Atom(depth, nullable);
        if (nullable || Pick(3) != 0)
            return atom;
        static const char* const kQuantifiers[]
            = { "*", "+", "?", "{2}", "{1,3}", "{0,2}", "*?", "+?", "??", "{1,3}?", "*+", "++" };
        const std::string quantifier = kQuantifiers[Pick(12)];
        nullable = quantifier[0] == '*' || quantifier[0] == '?' || quantifier.rfind("{0", 0) == 0;
        return atom + quantifier;
    }

    std::string Atom(int depth, bool& nullable)
    {
        static const char* const kChars[] = { "a", "b", "c", "a", "b", ".", "[ab]", "[^a]", "[a-c]", "\\d", "\\w",
            "\\s", "\\W", "A", "[[:alpha:]]", "1" };
        static const char* const kZeroWidth[] = { "^", "$", "\\b", "\\B", "(?<=a)", "(?<![ab]c)", "\\A", "\\z" };
        nullable = false;
        const int kind = depth > 0 ? Pick(10) : Pick(7);
        if (kind < 5)
            return kChars[Pick(16)];
        if (kind < 7) {
            nullable = true;
            return kZeroWidth[Pick(8)];
        }
        static const char* const kOpenings[] = { "(", "(", "(?:", "(?>", "(?=", "(?!" };
        const std::string opening = kOpenings[Pick(6)];
        if (opening == "(")
            ++m_groups;
        const std::string body = Alternation(depth - 1, nullable);
        if (opening[1] == '?' && opening[2] != ':' && opening[2] != '>')
            nullable = true; // look-aheads consume nothing
        return opening + body + ")";
    }

    std::mt19937 m_random;
    int m_groups = 0;
};

std::u16string MakeSubject(std::mt19937& random)
{
    static const char16_t kAlphabet[] = u"aaabbbcA1_ \n";
    std::u16string subject;
    const int length = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < length; ++i)
        subject += kAlphabet[std::uniform_int_distribution<int>(0, 11)(random)];
    return subject;
}

struct Pcre2Code {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// PCRE2's answer: true with `groups` filled, or false when it gave up.
bool Pcre2Search(pcre2_code* code, std::u16string_view subject, std::int32_t groupCount, Groups& groups)
{
    const std::unique_ptr<pcre2_match_data, Pcre2Code> data(pcre2_match_data_create_from_pattern(code, nullptr));
    const int rc
        = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data.get(), nullptr);
    groups.clear();
    if (rc == PCRE2_ERROR_NOMATCH)
        return true;
    if (rc < 0)
        return false;
    const PCRE2_SIZE* spans = pcre2_get_ovector_pointer(data.get());
    for (std::int32_t g = 0; g <= groupCount; ++g) {
        const bool set = g < rc && spans[2 * g] != PCRE2_UNSET;
        groups.push_back(set ? std::int32_t(spans[2 * g]) : -1);
        groups.push_back(set ? std::int32_t(spans[2 * g + 1]) : -1);
    }
    return true;
}

Groups OurGroups(const CRegExpResult& result)
{
    Groups groups;
    for (std::int32_t g = 0; result.IsMatched() && g <= result.GetGroupCount(); ++g) {
        groups.push_back(result.GetGroupStart(g));
        groups.push_back(result.GetGroupEnd(g));
    }
    return groups;
}

TEST(RegExpPcreDifferential, GeneratedPatternsMatchAsInPcre2)
{
    struct Mode {
        std::uint32_t ours;
        std::uint32_t pcre2;
    };
    // "$" ends only the subject, and "^" with multi-line also holds after a final line feed, as here.
    const Mode modes[] = { { 0, PCRE2_DOLLAR_ENDONLY }, { REX_NOCASE, PCRE2_CASELESS | PCRE2_DOLLAR_ENDONLY },
        { REX_MULTILINE, PCRE2_MULTILINE | PCRE2_ALT_CIRCUMFLEX },
        { REX_DOTALL, PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY } };
    PatternGenerator generator(20240317);
    std::mt19937 subjects(7);
    int compared = 0;
    int matched = 0;
    for (int p = 0; p < 3000; ++p) {
        const std::string text = generator.Make();
        const Mode& mode = modes[p % 4];
        const std::u16string pattern = codec::utf8ToUtf16(text);
        int error = 0;
        PCRE2_SIZE offset = 0;
        const std::unique_ptr<pcre2_code, Pcre2Code> code(pcre2_compile(
            reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), mode.pcre2, &error, &offset, nullptr));
        ASSERT_TRUE(code) << text;
        const CRegExpPattern compiled(pattern.c_str(), mode.ours);
        std::uint32_t captures = 0;
        pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
        ASSERT_EQ(compiled.GetGroupCount(), std::int32_t(captures)) << text;

        for (int s = 0; s < 8; ++s) {
            const std::u16string subject = MakeSubject(subjects);
            Groups theirs;
            CRegExpMatchState state;
            const Groups ours = OurGroups(compiled.Search(subject, -1, &state));
            if (!Pcre2Search(code.get(), subject, compiled.GetGroupCount(), theirs) || !state.GetStatus().isOk())
                continue;
            ++compared;
            matched += ours.empty() ? 0 : 1;
            EXPECT_EQ(ours, theirs) << "pattern " << text << " flags " << mode.ours << " subject \""
                                    << codec::utf16ToUtf8(subject) << '"';
            state.SetStartShortcuts(false);
            EXPECT_EQ(OurGroups(compiled.Search(subject, -1, &state)), ours) << "every start: pattern " << text;
        }
    }
    // The table exercises both outcomes.
    EXPECT_GT(compared, 20000);
    EXPECT_GT(matched, compared / 5);
    EXPECT_LT(matched, compared - compared / 5);
}

} // namespace reg_exp_pcre_differential_test
} // namespace tw

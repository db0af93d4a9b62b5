/*
 * Helpers shared by the table-driven tests: one prints a case readably when it fails, the other
 * compiles a pattern, runs one search and returns the spans in the form the tables use.
 */
#include "console/core/regex/tests/RegExpCases.h"

#include "console/core/regex/RegExpPattern.h"
#include "platform/codec/TextCodec.h"

#include <string>

namespace tw::test {

namespace {

// Control characters as \xNN, so that each case prints on one line.
std::string Printable(const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* c = text; *c != 0; ++c) {
        // Where char is signed, UTF-8 bytes from 128 up would be negative and pass for control
        // characters; as unsigned they are printed unchanged. A newline comes out as "\x0A".
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 32 || byte == 127)
            out += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        else
            out += *c;
    }
    return out;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const SearchCase& row)
{
    return out << "pattern \"" << Printable(row.pattern) << "\" flags " << row.flags << " subject \""
               << Printable(row.subject) << '"';
}

std::vector<Span> SearchGroups(const char* pattern, std::uint32_t flags, const char* subject, int start)
{
    const std::u16string patternText = codec::utf8ToUtf16(pattern);
    const std::u16string subjectText = codec::utf8ToUtf16(subject);
    CRegExpPattern compiled;
    compiled.Compile(patternText.c_str(), patternText.size(), flags);
    const CRegExpResult result = compiled.Search(subjectText, start);
    std::vector<Span> groups;
    if (!result.IsMatched())
        return groups;
    // The bound is inclusive because group 0, the whole match, is not in the count: two groups
    // give three spans.
    for (int g = 0; g <= result.GetGroupCount(); ++g)
        groups.emplace_back(result.GetGroupStart(g), result.GetGroupEnd(g));
    return groups;
}

} // namespace tw::test

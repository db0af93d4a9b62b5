/*
 * Wraps a compiled pattern together with one match state that its searches share. Each public
 * match goes through Search, and the UTF-8 forms convert their text and call the UTF-16 ones.
 * GetStatus afterwards reports on the compilation or the latest search.
 */
#include "console/core/regex/RegExp.h"

#include "console/core/regex/RegExpFlags.h"
#include "console/core/regex/RegExpMatchState.h"
#include "console/core/regex/RegExpPattern.h"
#include "console/core/regex/RegExpResult.h"
#include "platform/codec/TextCodec.h"

namespace tw {

CRegExp::CRegExp(std::u16string_view pattern, bool caseSensitive)
    : m_pattern(std::make_unique<CRegExpPattern>())
    , m_state(std::make_unique<CRegExpMatchState>())
{
    // A default-constructed view has a null data pointer; an empty literal takes its place.
    m_pattern->Compile(
        pattern.data() != nullptr ? pattern.data() : u"", pattern.size(), caseSensitive ? 0 : REX_NOCASE);
}

CRegExp::CRegExp(std::string_view pattern, bool caseSensitive)
    : CRegExp(std::u16string_view(codec::utf8ToUtf16(pattern)), caseSensitive)
{
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
CRegExp::~CRegExp() = default;

bool CRegExp::Match(std::u16string_view text)
{
    return Search(text).IsMatched();
}

bool CRegExp::Match(std::string_view text)
{
    return Match(std::u16string_view(codec::utf8ToUtf16(text)));
}

bool CRegExp::MatchGroups(std::u16string_view text, std::vector<std::u16string>& groups)
{
    groups.clear();
    const CRegExpResult result = Search(text);
    if (!result.IsMatched())
        return false;
    // The list was cleared, so each entry starts empty: two groups give three entries, 0 to 2.
    groups.resize(std::size_t(result.GetGroupCount()) + 1);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::int32_t start = result.GetGroupStart(std::int32_t(g));
        const std::int32_t end = result.GetGroupEnd(std::int32_t(g));
        // A negative offset leaves the entry empty; offsets 2 and 5 copy three units from index 2.
        if (start >= 0 && end >= 0)
            groups[g] = text.substr(std::size_t(start), std::size_t(end - start));
    }
    return true;
}

bool CRegExp::MatchGroups(std::string_view text, std::vector<std::string>& groups)
{
    std::vector<std::u16string> wide;
    const bool matched = MatchGroups(std::u16string_view(codec::utf8ToUtf16(text)), wide);
    groups.clear();
    // Without a match the wide list is empty, so the caller's list ends up empty too.
    for (const std::u16string& group : wide)
        groups.push_back(codec::utf16ToUtf8(group));
    return matched;
}

const Status& CRegExp::GetStatus() const
{
    // A compile failure takes precedence over whatever the match state holds.
    return m_pattern->GetCompileStatus().isOk() ? m_state->GetStatus() : m_pattern->GetCompileStatus();
}

CRegExpResult CRegExp::Search(std::u16string_view text)
{
    return m_pattern->Search(text, -1, m_state.get());
}

} // namespace tw

/*
 * Formats and cleans one string array that is reached through m_strings, whether it belongs to the
 * caller or is m_ownStrings. Edits therefore show up directly in a caller's array. JoinComma joins
 * afresh at each call, while JoinLines keeps its first non-empty result, so edits meant for that
 * text have to come before it.
 */
#include "common/text/StringListFormatter.h"

#include "common/text/SplitText.h"
#include "common/text/StringArrayEdit.h"
#include "common/text/StringArrayJoin.h"
#include "common/text/StringArraySearch.h"

#include <algorithm>

namespace tw::text {
namespace {

CStringArrayEx toDecimal(const std::vector<std::uint32_t>& numbers)
{
    CStringArrayEx texts;
    texts.reserve(numbers.size());
    for (const std::uint32_t n : numbers)
        texts.push_back(std::to_string(n));
    return texts;
}

} // namespace

CStringListFormatter::CStringListFormatter(CStringArrayEx& strings)
    : m_strings(&strings)
{
}

// m_strings is declared before m_ownStrings and takes its address before it is constructed, which
// is allowed as nothing is read through it yet. A copied object would point at the source's array,
// hence the deleted copy operations.
CStringListFormatter::CStringListFormatter(std::string_view commaText)
    : m_commaText(commaText)
    , m_strings(&m_ownStrings)
    , m_ownStrings(SplitStringAt(commaText, ", "))
{
}

CStringListFormatter::CStringListFormatter(const std::vector<std::uint32_t>& numbers)
    : m_strings(&m_ownStrings)
    , m_ownStrings(toDecimal(numbers))
{
}

const std::string& CStringListFormatter::JoinComma()
{
    m_commaText = Join(*m_strings, ", ");
    return m_commaText;
}

const std::string& CStringListFormatter::JoinLines()
{
    // An empty text counts as not yet computed, so an array that was empty at the first call is
    // joined again at the next.
    if (m_lines.empty())
        m_lines = text::JoinLines(*m_strings);
    return m_lines;
}

bool CStringListFormatter::Contains(std::string_view text) const
{
    return ArrayContains(*m_strings, text);
}

void CStringListFormatter::Sort(bool caseSensitive)
{
    SortStringArray(*m_strings, caseSensitive);
}

void CStringListFormatter::RemoveDuplicates()
{
    // The comparison is exact, so after a sort that ignores case duplicates may remain: "a", "A",
    // "a" compare equal there, keep their order and have no equal neighbours.
    m_strings->erase(std::unique(m_strings->begin(), m_strings->end()), m_strings->end());
}

void CStringListFormatter::KeepOnly(const CStringArrayEx& other)
{
    // An empty `other` removes every element.
    std::erase_if(*m_strings, [&](const std::string& s) { return !ArrayContains(other, s); });
}

void CStringListFormatter::ReplaceAll(std::string_view text, std::string_view replacement)
{
    // The arguments are copied first, so either may be a view of an element that the replacement
    // overwrites.
    std::replace(m_strings->begin(), m_strings->end(), std::string(text), std::string(replacement));
}

CStringArrayEx CStringListFormatter::FormatColumns(const CStringArrayEx& values) const
{
    return FormatLabelledLines(*m_strings, values);
}

CStringArrayEx CStringListFormatter::FormatNumberColumns(const std::vector<std::uint32_t>& numbers) const
{
    return FormatColumns(toDecimal(numbers));
}

} // namespace tw::text

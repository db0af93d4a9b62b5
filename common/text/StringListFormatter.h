#pragma once
// CStringListFormatter: turns a string array into a comma list, a CR LF text
// or aligned two-column lines, and cleans it (sort, adjacent duplicates,
// keep-only, replace). It works on the caller's array, which it never owns,
// or on an array of its own.
//
// The caller's array must outlive the formatter. One formatter is used by one
// thread at a time.

#include "common/text/StringArray.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::text {

class CStringListFormatter {
public:
    // Binds to the caller's array.
    explicit CStringListFormatter(CStringArrayEx& strings);
    // Keeps `commaText` as the comma text and fills its own array with the
    // pieces between ", " separators ("a, b, " gives "a", "b", ""; a comma
    // without a blank does not separate; "" gives no element).
    explicit CStringListFormatter(std::string_view commaText);
    // Fills its own array with the numbers in decimal.
    explicit CStringListFormatter(const std::vector<std::uint32_t>& numbers);

    CStringListFormatter(const CStringListFormatter&) = delete;
    CStringListFormatter& operator=(const CStringListFormatter&) = delete;

    CStringArrayEx& Strings() { return *m_strings; }
    const CStringArrayEx& Strings() const { return *m_strings; }

    // The elements joined by ", "; kept as the comma text.
    const std::string& JoinComma();
    // The elements joined by "\r\n", computed on the first call only: later
    // changes to the array do not change it.
    const std::string& JoinLines();

    bool Contains(std::string_view text) const;
    // SortStringArray on the bound array.
    void Sort(bool caseSensitive);
    // Removes each element equal to the one right before it; callers sort first.
    void RemoveDuplicates();
    // Removes every element that equals no element of `other`; the rest keep their order.
    void KeepOnly(const CStringArrayEx& other);
    // Every element equal to `text` becomes `replacement`.
    void ReplaceAll(std::string_view text, std::string_view replacement);

    // FormatLabelledLines with the bound array as the labels.
    CStringArrayEx FormatColumns(const CStringArrayEx& values) const;
    // FormatColumns with the numbers in decimal as the values.
    CStringArrayEx FormatNumberColumns(const std::vector<std::uint32_t>& numbers) const;

private:
    std::string m_lines;
    std::string m_commaText;
    CStringArrayEx* m_strings;
    CStringArrayEx m_ownStrings;
};

} // namespace tw::text

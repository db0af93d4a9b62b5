#pragma once
// The outcome of one search: element 0 is 1 after a match, element 1 the
// group count n, then for each group 0 to n its start and end (elements
// 2 + 2g and 3 + 2g), both -1 when the group took no part. Positions are
// UTF-16 indexes with start <= end. After no match the array is empty.

#include <cstdint>
#include <vector>

namespace tw {

class CRegExpResult {
public:
    CRegExpResult() = default;
    explicit CRegExpResult(std::vector<std::int32_t> elements);

    // Elements beyond the array read as 0 for these two and as -1 for the positions.
    bool IsMatched() const;
    std::int32_t GetGroupCount() const;
    std::int32_t GetGroupStart(std::int32_t group) const;
    std::int32_t GetGroupEnd(std::int32_t group) const;

    const std::vector<std::int32_t>& GetElements() const { return m_elements; }

private:
    std::int32_t ElementOr(std::int64_t index, std::int32_t missing) const;

    std::vector<std::int32_t> m_elements;
};

} // namespace tw

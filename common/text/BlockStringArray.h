#pragma once
// CBlockStringArray: a list of strings behind one reading interface, held
// either as an ordinary string array (array mode) or packed one after another,
// each ended by NUL, in one buffer with a table of start offsets (block mode).
// Block mode keeps tens of thousands of lines in one allocation.
//
// Sizes and offsets count bytes of UTF-8 text. Block mode is filled by
// Allocate followed by AddBlock or SetAtBlock; GetCount reports the count
// given to Allocate until FreezeCount sets it to the number added.
//
// Pointers from GetChars stay valid until the object changes. One object is
// used by one thread at a time.

#include "common/text/StringArray.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::text {

class CBlockStringArray {
public:
    CBlockStringArray() = default;
    virtual ~CBlockStringArray() = default;
    CBlockStringArray(const CBlockStringArray&) = default;
    CBlockStringArray& operator=(const CBlockStringArray&) = default;
    CBlockStringArray(CBlockStringArray&&) = default;
    CBlockStringArray& operator=(CBlockStringArray&&) = default;

    // Block mode, everything emptied and the buffer freed.
    void Reset();

    // Array mode: the number of elements; block mode: the fixed count.
    std::size_t GetCount() const;
    // String `index`; empty for an index outside the count.
    std::string GetAt(std::size_t index) const;
    // The NUL-ended characters of string `index` ("" outside the count).
    const char* GetChars(std::size_t index) const;

    // Array mode with a copy of `strings`; the total becomes the sum of
    // (length + 1) over them. Returns the count.
    std::size_t SetArray(const CStringArrayEx& strings);

    // Prepares block mode for `count` strings of together `totalChars` bytes,
    // one NUL each included. With the same total as before the buffer is kept
    // as it is (its old bytes are not visible through the interface);
    // otherwise a new zeroed buffer is made.
    void Allocate(std::size_t count, std::size_t totalChars);
    // Stores `text` as string `index` at the next free place. False, with
    // nothing stored, in array mode, when the index is not below the
    // allocated count, or when the buffer would pass 4 GiB. A text that does
    // not fit the rest of the buffer grows the buffer.
    bool SetAtBlock(std::size_t index, std::string_view text);
    // SetAtBlock at the index equal to the number added so far.
    bool AddBlock(std::string_view text);
    // The count becomes the number of strings added.
    void FreezeCount();

    // Every added string in index order, each followed by `separator`.
    std::string Join(std::string_view separator) const;

    // Capacity of the packed buffer; in array mode the sum of (length + 1).
    std::size_t GetTotalChars() const { return m_totalChars; }
    std::size_t GetAddedCount() const { return m_addedCount; }
    bool IsArrayMode() const { return m_arrayMode; }

private:
    std::size_t m_totalChars = 0;
    std::size_t m_nextPosition = 0;
    std::size_t m_fixedCount = 0;
    std::size_t m_addedCount = 0;
    std::string m_buffer;
    bool m_arrayMode = false;
    CStringArrayEx m_array;
    std::vector<std::uint32_t> m_offsets;
};

} // namespace tw::text

/*
 * Keeps a list of strings as an ordinary array or packed in one buffer, and reads both through
 * GetChars. For packed storage Allocate sets up the offset table, then SetAtBlock, which AddBlock
 * calls, appends at m_nextPosition whatever the index is. Setting an index again therefore leaves
 * its old bytes in place and only moves its offset.
 */
#include "common/text/BlockStringArray.h"

#include <cstring>

namespace tw::text {

void CBlockStringArray::Reset()
{
    *this = CBlockStringArray();
}

std::size_t CBlockStringArray::GetCount() const
{
    return m_arrayMode ? m_array.size() : m_fixedCount;
}

std::string CBlockStringArray::GetAt(std::size_t index) const
{
    return GetChars(index);
}

const char* CBlockStringArray::GetChars(std::size_t index) const
{
    if (index >= GetCount())
        return "";
    if (m_arrayMode)
        return m_array[index].c_str();
    // An index that was allocated for but never set reads as empty.
    if (index >= m_offsets.size() || m_offsets[index] >= m_buffer.size())
        return "";
    return m_buffer.c_str() + m_offsets[index];
}

std::size_t CBlockStringArray::SetArray(const CStringArrayEx& strings)
{
    m_arrayMode = true;
    m_array = strings;
    m_totalChars = 0;
    for (const std::string& s : strings)
        m_totalChars += s.size() + 1;
    return m_array.size();
}

void CBlockStringArray::Allocate(std::size_t count, std::size_t totalChars)
{
    // After SetArray the total can match while m_buffer has another size; SetAtBlock grows the
    // buffer when that happens. Reset also zeroes the total, so it is stored again after it.
    if (totalChars != m_totalChars) {
        Reset();
        m_buffer.assign(totalChars, '\0');
        m_totalChars = totalChars;
    }
    m_arrayMode = false;
    m_array.clear();
    m_fixedCount = count;
    m_nextPosition = 0;
    m_addedCount = 0;
    m_offsets.assign(count, UINT32_MAX);
}

bool CBlockStringArray::SetAtBlock(std::size_t index, std::string_view text)
{
    if (m_arrayMode || index >= m_offsets.size())
        return false;
    // With m_nextPosition 4 and "abc", needed is 8: the text takes bytes 4 to 6, its NUL byte 7,
    // and the next string starts at 8.
    const std::size_t needed = m_nextPosition + text.size() + 1;
    if (needed > UINT32_MAX)
        return false;
    if (needed > m_buffer.size()) {
        m_buffer.resize(needed, '\0');
        m_totalChars = needed;
    }
    m_offsets[index] = static_cast<std::uint32_t>(m_nextPosition);
    std::memcpy(m_buffer.data() + m_nextPosition, text.data(), text.size());
    m_buffer[m_nextPosition + text.size()] = '\0';
    m_nextPosition = needed;
    ++m_addedCount;
    return true;
}

bool CBlockStringArray::AddBlock(std::string_view text)
{
    return SetAtBlock(m_addedCount, text);
}

void CBlockStringArray::FreezeCount()
{
    m_fixedCount = m_addedCount;
}

std::string CBlockStringArray::Join(std::string_view separator) const
{
    std::string joined;
    joined.reserve(m_nextPosition + separator.size() * m_addedCount);
    // Setting an index twice counts twice, so the added count can pass the size of the offset
    // table; the second test stops there.
    for (std::size_t i = 0; i < m_addedCount && i < m_offsets.size(); ++i) {
        if (m_offsets[i] < m_buffer.size())
            joined += m_buffer.c_str() + m_offsets[i];
        joined += separator;
    }
    return joined;
}

} // namespace tw::text

/*
 * Keeps a cell's number and text width in the cell itself and reaches the other attributes through
 * the extra record of m_value. Getters test HasExtra first, so reading allocates nothing, while
 * setters go through Extra(), which may create the record.
 */
#include "console/display/DspCell.h"

#include "console/display/CellPools.h"

namespace tw::display {

void CDspCell::Reset()
{
    m_nNumber = 0;
    m_nTextWidth = kNotMeasured;
    m_value.Release();
}

void CDspCell::SetTextWidth(int pixels)
{
    if (pixels >= 0 && pixels <= 0xFFFF)
        m_nTextWidth = std::uint16_t(pixels);
}

int CDspCell::GetTextHeight() const
{
    // The fallback must equal the record's initial value, or creating a record for another
    // attribute would change this reading.
    return HasExtra() ? m_value.GetExtra()->textHeight : 255;
}

void CDspCell::SetTextHeight(int pixels)
{
    if (pixels >= 0 && pixels <= 0xFF)
        m_value.Extra().textHeight = std::uint8_t(pixels);
}

std::int32_t CDspCell::GetBackColour() const
{
    return HasExtra() ? m_value.GetExtra()->backColour : -1;
}

std::int32_t CDspCell::GetTextColour() const
{
    return HasExtra() ? m_value.GetExtra()->textColour : -1;
}

std::uint64_t CDspCell::GetDate() const
{
    return HasExtra() ? m_value.GetExtra()->date : 0;
}

bool CDspCell::IsImage() const
{
    return HasExtra() && m_value.GetExtra()->image != 0;
}

CHistoryRing* CDspCell::GetHistory() const
{
    return HasExtra() ? m_value.GetExtra()->history : nullptr;
}

void CDspCell::SetHistory(CHistoryRing* history)
{
    // Held to the end of the method, so it covers both creating the record and changing the
    // pointer. The previous ring is not freed here.
    const CellPoolLock lock;
    m_value.Extra().history = history;
}

} // namespace tw::display

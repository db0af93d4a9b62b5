#include "console/display/DspCellValue.h"

#include "console/display/CellPools.h"

#include <algorithm>
#include <utility>

namespace tw::display {

CDspCellValue::CDspCellValue(CDspCellValue&& other) noexcept
    : m_text(std::exchange(other.m_text, nullptr))
    , m_extra(std::exchange(other.m_extra, nullptr))
{
}

CDspCellValue& CDspCellValue::operator=(CDspCellValue&& other) noexcept
{
    if (this != &other) {
        Release();
        m_text = std::exchange(other.m_text, nullptr);
        m_extra = std::exchange(other.m_extra, nullptr);
    }
    return *this;
}

void CDspCellValue::SetText(QStringView text)
{
    FreeCellText(std::exchange(m_text, nullptr));
    // A zero inside the text would end it early and give its buffer back to
    // the wrong pool: the text is kept up to its first zero.
    qsizetype units = text.indexOf(QChar(0));
    if (units < 0)
        units = text.size();
    if (units == 0)
        return;
    char16_t* buffer = AllocCellText(std::size_t(units));
    std::copy_n(text.utf16(), units, buffer);
    buffer[units] = 0;
    m_text = buffer;
}

CDspCellExtra& CDspCellValue::Extra()
{
    if (m_extra == nullptr)
        m_extra = AllocCellExtra();
    return *m_extra;
}

void CDspCellValue::Release()
{
    FreeCellText(std::exchange(m_text, nullptr));
    FreeCellExtra(std::exchange(m_extra, nullptr));
}

} // namespace tw::display

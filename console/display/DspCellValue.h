#pragma once
// CDspCellValue: the text of a display cell and its extra record, both
// taken from the cell pools (CellPools.h). Owns both; moves, never copies.
// A stored text is never changed in place: every change goes through SetText.

#include "console/display/DspCellExtra.h"

#include <QStringView>

namespace tw::display {

class CDspCellValue final {
public:
    CDspCellValue() = default;
    ~CDspCellValue() { Release(); }
    CDspCellValue(CDspCellValue&& other) noexcept;
    CDspCellValue& operator=(CDspCellValue&& other) noexcept;
    CDspCellValue(const CDspCellValue&) = delete;
    CDspCellValue& operator=(const CDspCellValue&) = delete;

    // Empty when there is no buffer.
    QStringView GetText() const { return m_text == nullptr ? QStringView() : QStringView(m_text); }
    // Releases the old buffer; an empty text leaves none. Throws
    // std::bad_alloc when the heap refuses.
    void SetText(QStringView text);

    // Null until an extra attribute is set.
    const CDspCellExtra* GetExtra() const { return m_extra; }
    // The extra record, created with its defaults when there is none.
    CDspCellExtra& Extra();

    // Gives the text and the extra record back to their pools.
    void Release();

private:
    char16_t* m_text = nullptr;
    CDspCellExtra* m_extra = nullptr;
};

} // namespace tw::display

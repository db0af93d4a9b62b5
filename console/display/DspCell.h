#pragma once
// CDspCell: one cell of a display entry. Its number is what sorting by cell
// number compares (in an entry's last cell, the entry's agent); the text and
// the rarely used attributes live in the cell pools (CellPools.h). Reading an
// attribute of a cell without an extra record gives its default; writing one
// creates the record with all defaults first.

#include "console/display/DspCellValue.h"

#include <QString>

#include <cstdint>

namespace tw::display {

class CDspCell final {
public:
    static constexpr std::uint16_t kNotMeasured = 0xFFFF;

    CDspCell() = default;
    CDspCell(CDspCell&&) noexcept = default;
    CDspCell& operator=(CDspCell&&) noexcept = default;

    // Number 0, width not measured, no text, no extra record.
    void Reset();

    QString GetText() const { return m_value.GetText().toString(); }
    // The text in the pool, valid until the next change of the cell.
    QStringView GetTextView() const { return m_value.GetText(); }
    void SetText(QStringView text) { m_value.SetText(text); }

    std::uint32_t GetNumber() const { return m_nNumber; }
    void SetNumber(std::uint32_t number) { m_nNumber = number; }

    std::uint16_t GetTextWidth() const { return m_nTextWidth; }
    // Stored only when it fits in 16 bits; otherwise the old width stays.
    void SetTextWidth(int pixels);
    // 255 when not measured; stored only when it fits in 8 bits.
    int GetTextHeight() const;
    void SetTextHeight(int pixels);

    // -1 none.
    std::int32_t GetBackColour() const;
    void SetBackColour(std::int32_t colour) { m_value.Extra().backColour = colour; }
    std::int32_t GetTextColour() const;
    void SetTextColour(std::int32_t colour) { m_value.Extra().textColour = colour; }

    // The file time parsed for sorting by date; 0 none.
    std::uint64_t GetDate() const;
    void SetDate(std::uint64_t fileTime) { m_value.Extra().date = fileTime; }

    bool IsImage() const;
    void SetImage(bool image) { m_value.Extra().image = image ? 1 : 0; }

    CHistoryRing* GetHistory() const;
    // Changes the ring under the cell-pool lock.
    void SetHistory(CHistoryRing* history);

    bool HasExtra() const { return m_value.GetExtra() != nullptr; }

private:
    std::uint32_t m_nNumber = 0;
    std::uint16_t m_nTextWidth = kNotMeasured;
    CDspCellValue m_value;
};

} // namespace tw::display

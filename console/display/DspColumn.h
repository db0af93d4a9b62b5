#pragma once
// CDspColumn: one column of a display. A plain record; the formats keep their
// columns as one table (CDspBaseFormat), shown columns first.

#include <QString>

#include <cstdint>

namespace tw::display {

// Cell controls: how the grid draws a column's cells.
inline constexpr int kCellControlText = 52513;
inline constexpr int kCellControlBar = 52536;
inline constexpr int kCellControlLinePlotter = 141;

// Sort kinds (m_nSortKind).
enum DspSortKind : int {
    kSortText = 0, // "A-Z"
    kSortTextNoCase = 1, // "A-Z (no case)"
    kSortNumber = 2, // "0-9"
    kSortDate = 3, // "Date + Time"
    kSortNumberThenText = 4, // "0-9, A-Z (no case)"
    kSortNone = 5, // "None"
    kSortDottedIntegers = 6, // "Dotted Integers"
    kSortCellNumber = 999, // the cells' numbers, largest first
};

class CDspColumn final {
public:
    void Copy(const CDspColumn& other) { *this = other; }

    int IsShown() const { return m_bShown; }
    void SetShown(int value) { m_bShown = value; }
    int IsDefaultShown() const { return m_bDefaultShown; }
    void SetDefaultShown(int value) { m_bDefaultShown = value; }
    int IsSorted() const { return m_bSorted; }
    void SetSorted(int value) { m_bSorted = value; }
    int IsSortDescending() const { return m_bSortDescending; }
    void SetSortDescending(int value) { m_bSortDescending = value; }
    int IsKey() const { return m_bKey; }
    void SetKey(int value) { m_bKey = value; }
    int GetCellControl() const { return m_nCellControl; }
    void SetCellControl(int value) { m_nCellControl = value; }
    // 0 left, 1 centre, 2 right.
    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int value) { m_nAlignment = value; }
    int GetCellIndex() const { return m_nCellIndex; }
    void SetCellIndex(int value) { m_nCellIndex = value; }
    // The column's place in the order the format created its columns.
    int GetId() const { return m_nId; }
    void SetId(int value) { m_nId = value; }
    int GetSortKind() const { return m_nSortKind; }
    void SetSortKind(int value) { m_nSortKind = value; }
    // Pixels; 0 the grid's default.
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int value) { m_nWidth = value; }
    int GetMinimum() const { return m_nMinimum; }
    void SetMinimum(int value) { m_nMinimum = value; }
    // Bit 31 set marks the flat bar style.
    int GetMaximum() const { return m_nMaximum; }
    void SetMaximum(int value) { m_nMaximum = value; }
    const QString& GetCodeText() const { return m_strCode; }
    void SetCodeText(const QString& text) { m_strCode = text; }
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& text) { m_strTitle = text; }

private:
    int m_bShown = 0;
    int m_bDefaultShown = 0;
    int m_bSorted = 0;
    int m_bSortDescending = 0;
    int m_bKey = 0;
    int m_nCellControl = 0;
    int m_nAlignment = 0;
    int m_nCellIndex = 0;
    int m_nId = 0;
    int m_nSortKind = 0;
    int m_nWidth = 0;
    int m_nMinimum = 0;
    int m_nMaximum = 0;
    QString m_strCode;
    QString m_strTitle;
};

} // namespace tw::display

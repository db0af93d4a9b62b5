#pragma once
// CColumnDefn: one column of a custom display. A plain value; the display
// holds copies.

#include <QString>

namespace tw::customdisplay {

class CColumnDefn final {
public:
    void CopyFrom(const CColumnDefn& other) { *this = other; }
    // All nine members, texts with case.
    bool IsEqual(const CColumnDefn& other) const { return *this == other; }
    // The n-th column of a new display: shown by default, unique, code
    // "A<64+n>" and tag "TAG_A<64+n>" (AA and TAG_AA for 1), title
    // "Column <n> title".
    void InitNumbered(int n);

    int GetDefault() const { return m_bDefault; }
    void SetDefault(int value) { m_bDefault = value; }
    int GetPreserve() const { return m_bPreserve; }
    void SetPreserve(int value) { m_bPreserve = value; }
    int GetUnique() const { return m_bUnique; }
    void SetUnique(int value) { m_bUnique = value; }
    int GetAlign() const { return m_nAlign; }
    // 0 left, 1 centre, 2 right.
    void SetAlign(int value) { m_nAlign = value; }
    int GetDisplayAs() const { return m_nDisplayAs; }
    void SetDisplayAs(int value) { m_nDisplayAs = value; }
    int GetSort() const { return m_nSort; }
    void SetSort(int value) { m_nSort = value; }
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& text) { m_strTitle = text; }
    // The two-letter code that agent reply lines carry for the column.
    const QString& GetFieldCode() const { return m_strCode; }
    void SetFieldCode(const QString& text) { m_strCode = text; }
    const QString& GetTag() const { return m_strTag; }
    void SetTag(const QString& text) { m_strTag = text; }

    bool operator==(const CColumnDefn&) const = default;

private:
    int m_bDefault = 0;
    int m_bPreserve = 0;
    int m_bUnique = 0;
    int m_nAlign = 0;
    int m_nDisplayAs = 0;
    int m_nSort = 0;
    QString m_strTitle;
    QString m_strCode;
    QString m_strTag;
};

} // namespace tw::customdisplay

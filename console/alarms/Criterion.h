#pragma once
// CCriterion: one test of one display column, shared by the display filters
// and the alarm definitions. The column with a given title, in displays of a
// given type, is compared as text, as a number or as a date and time with a
// value or with a list of values separated by ";" (any item that matches is
// enough).
//
// A criterion never looks at a display: its owner binds it (the columns whose
// titles match, and the value lowered with MakeValueLower, which also keeps
// the value's items ready so that comparing allocates nothing) and then hands
// each bound cell's text to Compare. Numbers compare as signed 64-bit values
// of the cell's digits, "." and "-" (text::ParseInteger64) and of the item's
// leading decimal; dates are read with ParseVariantDate, again without the
// part from the first "." when that fails, and compared with "now" in whole
// seconds.
//
// A plain value: copies carry every field, the bound columns included.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tw::alarms {

enum CriterionValueType : std::uint32_t {
    kValueText = 1,
    kValueNumber = 2,
    kValueDate = 3,
};

enum CriterionMatch : std::uint32_t {
    kMatchEquals = 0,
    kMatchContains = 1,
    kMatchNotContains = 2,
    kMatchLess = 3,
    kMatchLessOrEqual = 4,
    kMatchGreater = 5,
    kMatchGreaterOrEqual = 6,
    kMatchNotEqual = 7,
    kMatchBeforeByMore = 8,
    kMatchBeforeByLess = 9,
    kMatchAfterByMore = 10,
    kMatchAfterByLess = 11,
};

class CCriterion final {
public:
    CCriterion() = default;
    // The defaults of a constructed criterion.
    void Reset() { *this = CCriterion(); }
    void Copy(const CCriterion& other) { *this = other; }

    bool IsEnabled() const { return m_bEnabled; }
    CCriterion& SetEnabled(bool enabled)
    {
        m_bEnabled = enabled;
        return *this;
    }
    bool IsValueList() const { return m_bValueList; }
    CCriterion& SetValueList(bool list);
    bool IsExactTitle() const { return m_bExactTitle; }
    CCriterion& SetExactTitle(bool exact)
    {
        m_bExactTitle = exact;
        return *this;
    }
    std::uint32_t GetMatch() const { return m_nMatch; }
    CCriterion& SetMatch(std::uint32_t match)
    {
        m_nMatch = match;
        return *this;
    }
    std::uint32_t GetDisplayType() const { return m_nDisplayType; }
    CCriterion& SetDisplayType(std::uint32_t type)
    {
        m_nDisplayType = type;
        return *this;
    }
    std::uint32_t GetValueType() const { return m_nValueType; }
    CCriterion& SetValueType(std::uint32_t type);
    const QString& GetColumnTitle() const { return m_strColumnTitle; }
    CCriterion& SetColumnTitle(const QString& title)
    {
        m_strColumnTitle = title;
        return *this;
    }
    const QString& GetValue() const { return m_strValue; }
    CCriterion& SetValue(const QString& value);
    const std::vector<std::uint32_t>& GetColumns() const { return m_arrColumns; }
    CCriterion& SetColumns(std::vector<std::uint32_t> columns)
    {
        m_arrColumns = std::move(columns);
        return *this;
    }

    // Lowers the value per code point and keeps its items ready for Compare.
    void MakeValueLower();
    // The column's title lowered, as binding matches it against a display's.
    bool FitsColumn(const QString& loweredTitle) const;

    // The texts of lists and descriptions: the display type's name
    // ("Unknown" for a type the table lacks), "<title> (Exact)" or
    // "<title> (Contains)", "Text", "Number" or "Date/time", the match word
    // ("Unknown" past mode 11) and the value as stored.
    void GetTexts(QString& displayType, QString& column, QString& valueType, QString& match, QString& value) const;
    static QString GetMatchText(std::uint32_t match);

    // Whether the cell's text satisfies the criterion; `now` is the moment
    // dates are measured from.
    bool Compare(QStringView cell, const QDateTime& now) const;

private:
    // The value's items, as Compare tests them.
    struct Items {
        QStringList texts;
        std::vector<std::int64_t> numbers;
    };
    static Items splitItems(const QString& value, bool list, std::uint32_t valueType);
    bool compareItems(const Items& items, QStringView cell, const QDateTime& now) const;

    bool m_bEnabled = false;
    bool m_bValueList = false;
    bool m_bExactTitle = true;
    std::uint32_t m_nMatch = 0;
    std::uint32_t m_nDisplayType = 0;
    std::uint32_t m_nValueType = kValueText;
    QString m_strColumnTitle;
    QString m_strValue;
    std::vector<std::uint32_t> m_arrColumns;
    // Set by MakeValueLower, dropped when the value changes.
    bool m_bPrepared = false;
    Items m_items;
};

} // namespace tw::alarms

/*
 * Tests a cell's text against a value or a list of values. Compare takes the items MakeValueLower
 * stored, or splits the value on the spot when none are ready; compareItems then picks the text,
 * number or date rule and stops at the first item that matches. Setters that change how the value
 * splits drop the prepared state, so MakeValueLower belongs after them. The other methods match
 * column titles and word the criterion for lists.
 */
#include "console/alarms/Criterion.h"

#include "console/alarms/LowerText.h"
#include "console/core/CaseByCharacter.h"
#include "console/core/VariantDate.h"
#include "console/display/DisplayTypeNames.h"

#include "common/text/NumberText.h"

#include <cstdlib>
#include <optional>

namespace tw::alarms {
namespace criterion {

// Indexed by the match number, so the order must follow CriterionMatch: kMatchLess is 3 and finds
// "Less than".
constexpr const char* kMatchTexts[] = { "Equals", "Contains", "Does not contain", "Less than", "Less than or equal to",
    "Greater than", "Greater than or equal to", "Not equal to", "Before by more than", "Before by less than",
    "After by more than", "After by less than+" };

// The item as a decimal: leading blanks skipped, an optional sign, the
// digits up to the first other character; 0 without digits.
std::int64_t itemNumber(const QString& item)
{
    const QByteArray latin = item.toLatin1();
    return std::strtoll(latin.constData(), nullptr, 10);
}

// The cell's date, once more without the part from the first "." when the
// whole text is none.
std::optional<QDateTime> cellDate(QStringView cell)
{
    if (std::optional<QDateTime> date = ParseVariantDate(cell.toString()))
        return date;
    const qsizetype dot = cell.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    return ParseVariantDate(cell.left(dot).toString());
}

bool compareNumbers(std::uint32_t match, std::int64_t cell, std::int64_t item)
{
    switch (match) {
    case kMatchEquals:
        return cell == item;
    case kMatchLess:
        return cell < item;
    case kMatchLessOrEqual:
        return cell <= item;
    case kMatchGreater:
        return cell > item;
    case kMatchGreaterOrEqual:
        return cell >= item;
    case kMatchNotEqual:
        return cell != item;
    default:
        return false;
    }
}

// `past`: seconds the cell lies before now (negative for the future).
bool compareAges(std::uint32_t match, std::int64_t past, std::int64_t seconds)
{
    // The sign test is needed because a future cell has a negative `past`: at -5 it would
    // otherwise pass as less than 60 seconds before now. With an item of 60, a cell 90 seconds old
    // is before by more, one 30 seconds old before by less, and one exactly 60 seconds old
    // neither. A `past` of 0 matches no mode.
    switch (match) {
    case kMatchBeforeByMore:
        return past > 0 && past > seconds;
    case kMatchBeforeByLess:
        return past > 0 && past < seconds;
    case kMatchAfterByMore:
        return past < 0 && -past > seconds;
    case kMatchAfterByLess:
        return past < 0 && -past < seconds;
    default:
        return false;
    }
}

} // namespace criterion

CCriterion& CCriterion::SetValueList(bool list)
{
    m_bValueList = list;
    m_bPrepared = false;
    return *this;
}

CCriterion& CCriterion::SetValueType(std::uint32_t type)
{
    m_nValueType = type;
    m_bPrepared = false;
    return *this;
}

CCriterion& CCriterion::SetValue(const QString& value)
{
    m_strValue = value;
    m_bPrepared = false;
    return *this;
}

// The stored value itself is overwritten, so GetValue and GetTexts give the lowered text
// afterwards. Lowering comes before splitting so that the kept items are lowered too.
void CCriterion::MakeValueLower()
{
    m_strValue = LowerByCharacter(m_strValue);
    m_items = splitItems(m_strValue, m_bValueList, m_nValueType);
    m_bPrepared = true;
}

bool CCriterion::FitsColumn(const QString& loweredTitle) const
{
    const QString own = LowerByCharacter(m_strColumnTitle);
    // Without the exact flag an empty own title is contained in any title and so fits them all.
    return m_bExactTitle ? loweredTitle == own : loweredTitle.contains(own);
}

QString CCriterion::GetMatchText(std::uint32_t match)
{
    if (match < std::size(criterion::kMatchTexts))
        return QString::fromLatin1(criterion::kMatchTexts[match]);
    return QStringLiteral("Unknown");
}

void CCriterion::GetTexts(
    QString& displayType, QString& column, QString& valueType, QString& match, QString& value) const
{
    display::CDisplayTypeNames().Lookup(m_nDisplayType, displayType);
    column = QStringLiteral("%1 (%2)").arg(
        m_strColumnTitle, m_bExactTitle ? QStringLiteral("Exact") : QStringLiteral("Contains"));
    valueType = m_nValueType == kValueNumber ? QStringLiteral("Number")
        : m_nValueType == kValueDate         ? QStringLiteral("Date/time")
                                             : QStringLiteral("Text");
    match = GetMatchText(m_nMatch);
    value = m_strValue;
}

// A list "5;7;" gives the items 5 and 7, while "5;;7" keeps the empty item in the middle, whose
// number is 0. An empty value gives no item as a list but one empty item otherwise. `numbers`
// stays in step with `texts` and is filled only for the number and date types.
CCriterion::Items CCriterion::splitItems(const QString& value, bool list, std::uint32_t valueType)
{
    Items items;
    if (!list) {
        items.texts.append(value);
    } else if (!value.isEmpty()) {
        items.texts = value.split(QLatin1Char(';'));
        // A separator at the very end adds no item.
        if (value.endsWith(QLatin1Char(';')))
            items.texts.removeLast();
    }
    if (valueType == kValueNumber || valueType == kValueDate)
        for (const QString& text : items.texts)
            items.numbers.push_back(criterion::itemNumber(text));
    return items;
}

bool CCriterion::Compare(QStringView cell, const QDateTime& now) const
{
    if (m_bPrepared)
        return compareItems(m_items, cell, now);
    // Items split here keep the value's case, and the split is repeated on each such call.
    return compareItems(splitItems(m_strValue, m_bValueList, m_nValueType), cell, now);
}

bool CCriterion::compareItems(const Items& items, QStringView cell, const QDateTime& now) const
{
    // Without items nothing matches, not even "Does not contain".
    if (items.texts.isEmpty())
        return false;
    switch (m_nValueType) {
    case kValueText:
        // One item is enough for the negative mode too: against "alpha;beta" the cell "alpha"
        // passes Does not contain, because beta is missing from it. Modes other than the three
        // below match no text.
        for (const QString& item : items.texts) {
            const bool matched = m_nMatch == kMatchEquals ? EqualsLowered(cell, item)
                : m_nMatch == kMatchContains              ? ContainsInLowered(cell, item)
                : m_nMatch == kMatchNotContains           ? !ContainsInLowered(cell, item)
                                                          : false;
            if (matched)
                return true;
        }
        return false;
    case kValueNumber: {
        const std::int64_t number = text::ParseInteger64(
            std::u16string_view(reinterpret_cast<const char16_t*>(cell.utf16()), std::size_t(cell.size())));
        for (const std::int64_t item : items.numbers)
            if (criterion::compareNumbers(m_nMatch, number, item))
                return true;
        return false;
    }
    case kValueDate: {
        const std::optional<QDateTime> date = criterion::cellDate(cell);
        if (!date)
            return false;
        // Whole seconds, the fraction dropped toward zero.
        const std::int64_t past = (now.toMSecsSinceEpoch() - date->toMSecsSinceEpoch()) / 1000;
        for (const std::int64_t item : items.numbers)
            if (criterion::compareAges(m_nMatch, past, item))
                return true;
        return false;
    }
    default:
        // An unknown value type lets the cell pass, once the value has at least one item.
        return true;
    }
}

} // namespace tw::alarms

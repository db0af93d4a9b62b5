/*
 * Compares two cells by a sort kind for SortByColumn, which moves on to its next key when the
 * result is 0. CompareCells picks the rule; the numeric rules pass their text through
 * ReduceToNumber, and the date rule keeps its parsed value in the cell, so later comparisons can
 * skip the parsing.
 */
#include "console/display/DspCellCompare.h"

#include "console/display/DisplayDate.h"
#include "console/display/DspCell.h"
#include "console/display/DspColumn.h"

#include <algorithm>

namespace tw::display {
namespace dsp_cell_compare {

template <typename T> int order(T a, T b)
{
    // Compares instead of subtracting, since an unsigned difference would wrap.
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QStringView textOf(const CDspCell* cell)
{
    return cell == nullptr ? QStringView() : cell->GetTextView();
}

std::uint64_t dateOf(CDspCell* cell)
{
    if (cell == nullptr)
        return 0;
    // A date of 0 means not parsed yet, so a text that parses to 0 is parsed again at each
    // comparison.
    if (cell->GetDate() == 0 && !cell->GetTextView().isEmpty())
        cell->SetDate(ParseDisplayDate(cell->GetTextView()));
    return cell->GetDate();
}

bool allDigits(QStringView text)
{
    // True for an empty text too, so compareNumberThenText treats a blank cell as the number 0 and
    // puts it before words.
    return std::all_of(text.begin(), text.end(), isDigit);
}

int compareNumberThenText(QStringView a, QStringView b)
{
    const bool numberA = allDigits(a);
    const bool numberB = allDigits(b);
    if (numberA && numberB)
        return order(ReduceToNumber(a), ReduceToNumber(b));
    if (numberA != numberB)
        return numberA ? -1 : 1;
    return a.compare(b, Qt::CaseInsensitive);
}

// Compares piece by piece as numbers, so "1.9" sorts before "1.10". An empty piece counts as 0.
int compareDotted(QStringView a, QStringView b)
{
    qsizetype atA = 0;
    qsizetype atB = 0;
    while (true) {
        const qsizetype endA = a.indexOf(u'.', atA);
        const qsizetype endB = b.indexOf(u'.', atB);
        const QStringView pieceA = a.sliced(atA, (endA < 0 ? a.size() : endA) - atA);
        const QStringView pieceB = b.sliced(atB, (endB < 0 ? b.size() : endB) - atB);
        if (const int result = order(ReduceToNumber(pieceA), ReduceToNumber(pieceB)))
            return result;
        // All pieces so far were equal: the text that ends first sorts first, "1.2" before
        // "1.2.0".
        if (endA < 0 || endB < 0)
            return endA < 0 ? (endB < 0 ? 0 : -1) : 1;
        atA = endA + 1;
        atB = endB + 1;
    }
}

} // namespace dsp_cell_compare

std::uint64_t ReduceToNumber(QStringView text)
{
    bool negative = false;
    bool signOrDigit = false;
    std::uint64_t value = 0;
    constexpr std::uint64_t kMost = std::uint64_t(INT64_MAX) + 1;
    for (const QChar c : text) {
        if (dsp_cell_compare::isDigit(c)) {
            signOrDigit = true;
            const std::uint64_t digit = c.unicode() - u'0';
            // Tests before multiplying, so the value stops at kMost (2^63) and cannot wrap.
            value = value > (kMost - digit) / 10 ? kMost : value * 10 + digit;
        } else if (c == u'-' && !signOrDigit) {
            // A minus counts only before the first digit: "-5" gives -5, but "5-3" stops at 5.
            signOrDigit = true;
            negative = true;
        } else if (c == u'-' || c == u'.') {
            break;
        }
    }
    // Sizes in bytes pass 32 bits: the value is held at the ends of the 64-bit range.
    const std::int64_t signedValue
        = negative ? (value >= kMost ? INT64_MIN : -std::int64_t(value)) : std::int64_t(std::min(value, kMost - 1));
    // -1 turns into 2^64 - 1 here.
    return std::uint64_t(signedValue);
}

int CompareCells(int kind, CDspCell* a, CDspCell* b)
{
    using namespace dsp_cell_compare;
    switch (kind) {
    case kSortText:
        return textOf(a).compare(textOf(b), Qt::CaseSensitive);
    case kSortTextNoCase:
        return textOf(a).compare(textOf(b), Qt::CaseInsensitive);
    case kSortNumber:
        return order(ReduceToNumber(textOf(a)), ReduceToNumber(textOf(b)));
    case kSortDate:
        // The arguments are swapped to put the latest date first; cells without a date, at 0, come
        // last.
        return order(dateOf(b), dateOf(a));
    case kSortNumberThenText:
        return compareNumberThenText(textOf(a), textOf(b));
    case kSortDottedIntegers:
        return compareDotted(textOf(a), textOf(b));
    case kSortCellNumber:
        return order(b == nullptr ? 0u : b->GetNumber(), a == nullptr ? 0u : a->GetNumber());
    // kSortNone lands here as well, so such a column never decides an order.
    default:
        return 0;
    }
}

} // namespace tw::display

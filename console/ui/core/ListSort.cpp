/*
 * Ranks two sort keys by group first and compares values only within one group, which keeps the
 * order consistent over a column of mixed types. The row comparison templates call this for the
 * sort column and again for each tie-breaking column.
 */
#include "console/ui/core/ListSort.h"

#include <cmath>

namespace tw::ui {

namespace list_sort {

// The groups keys sort in, in this order.
enum class Group { Empty, Number, Other };

bool isNumber(const QVariant& key)
{
    switch (key.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isNan(const QVariant& key)
{
    return (key.typeId() == QMetaType::Float || key.typeId() == QMetaType::Double) && std::isnan(key.toDouble());
}

Group groupOf(const QVariant& key)
{
    if (isNumber(key))
        return Group::Number;
    // A text is tested through its stored QString, which avoids making a copy for each comparison.
    if (key.typeId() == QMetaType::QString)
        return static_cast<const QString*>(key.constData())->isEmpty() ? Group::Empty : Group::Other;
    return key.toString().isEmpty() ? Group::Empty : Group::Other;
}

} // namespace list_sort

int CompareListKeys(const QVariant& a, const QVariant& b)
{
    using namespace list_sort;
    // Numbers compare with texts by neither rule consistently ("10" < "9 MB"
    // < "9" as texts, 9 < 10 as numbers), so each group sorts on its own.
    const Group groupA = groupOf(a);
    const Group groupB = groupOf(b);
    // Relies on the enumerators standing in sort order.
    if (groupA != groupB)
        return groupA < groupB ? -1 : 1;
    if (groupA == Group::Empty)
        return 0;
    // NaN is neither below nor above a number, so it is placed by hand: after the numbers, and
    // equal to another NaN. Otherwise it would seem equal to every number and break the sort.
    if (groupA == Group::Number && (isNan(a) || isNan(b)))
        return isNan(a) == isNan(b) ? 0 : (isNan(a) ? 1 : -1);
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Reached when QVariant finds no order between the two: numbers are then compared as doubles,
    // other keys by their texts.
    if (groupA == Group::Number) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return a.toString().compare(b.toString());
}

int CompareFormerPositions(int a, int b)
{
    return QString::number(a).compare(QString::number(b));
}

} // namespace tw::ui

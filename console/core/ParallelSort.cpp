/*
 * Sorts by computing one row permutation from the key array and applying it to the arrays in turn,
 * so that the elements of a row move together. The public overloads lead to the five-argument
 * SortParallelArrays or to sortWithPointers. Both compare lengths first, then work out the order,
 * then rearrange.
 */
#include "console/core/ParallelSort.h"

#include "console/core/RowOrder.h"

#include <type_traits>

namespace tw {
namespace {

// The row order that sorts `keys` stably.
template <typename Key> std::vector<qsizetype> sortedOrder(const QList<Key>& keys)
{
    // Equal keys compare as false both ways, which lets the stable sort keep their order.
    return StableRowOrder(keys.size(), [&keys](qsizetype a, qsizetype b) {
        if constexpr (std::is_same_v<Key, QString>)
            return QString::compare(keys[a], keys[b], Qt::CaseSensitive) < 0;
        else
            return keys[a] < keys[b];
    });
}

template <typename T> void applyOrder(QList<T>* array, const std::vector<qsizetype>& order)
{
    if (array)
        ApplyRowOrder(*array, order);
}

// An absent array passes, and so does a longer one, because applying the order touches only the
// first `rows` elements.
template <typename T> bool holds(const QList<T>* array, qsizetype rows)
{
    return !array || array->size() >= rows;
}

template <typename Key> bool sortWithPointers(QList<Key>& keys, QList<void*>& pointers)
{
    if (pointers.size() < keys.size())
        return false;
    if (keys.size() < 2)
        return true;
    // Keys {"b", "a", "a"} give the order {1, 2, 0}, so pointers {p, q, r} become {q, r, p}.
    const std::vector<qsizetype> order = sortedOrder(keys);
    ApplyRowOrder(pointers, order);
    ApplyRowOrder(keys, order);
    return true;
}

} // namespace

bool SortParallelArrays(QStringList& keys, QStringList* strings2, QStringList* strings3, QList<std::uint32_t>* numbers1,
    QList<std::uint32_t>* numbers2)
{
    const qsizetype rows = keys.size();
    // Checked for all arrays before the first one is rearranged; a later failure would leave rows
    // torn apart.
    if (!holds(strings2, rows) || !holds(strings3, rows) || !holds(numbers1, rows) || !holds(numbers2, rows))
        return false;
    if (rows < 2)
        return true;
    const std::vector<qsizetype> order = sortedOrder(keys);
    applyOrder(strings2, order);
    applyOrder(strings3, order);
    applyOrder(numbers1, order);
    applyOrder(numbers2, order);
    applyOrder(&keys, order);
    return true;
}

bool SortParallelArrays(QStringList& keys, QStringList& strings2)
{
    return SortParallelArrays(keys, &strings2, nullptr, nullptr, nullptr);
}

bool SortParallelArrays(QStringList& keys, QStringList& strings2, QList<std::uint32_t>& numbers1)
{
    return SortParallelArrays(keys, &strings2, nullptr, &numbers1, nullptr);
}

bool SortParallelArrays(
    QStringList& keys, QStringList& strings2, QList<std::uint32_t>& numbers1, QList<std::uint32_t>& numbers2)
{
    return SortParallelArrays(keys, &strings2, nullptr, &numbers1, &numbers2);
}

bool SortNumbersWithPointers(QList<std::uint32_t>& numbers, QList<void*>& pointers)
{
    return sortWithPointers(numbers, pointers);
}

bool SortStringsWithPointers(QStringList& strings, QList<void*>& pointers)
{
    return sortWithPointers(strings, pointers);
}

} // namespace tw

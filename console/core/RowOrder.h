#pragma once
// Row permutations shared by the sorting helpers: the stable order of rows
// under a comparison, and applying that order to one array of the rows.

#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace tw {

// Row indexes 0 to rows - 1, stably sorted by `less(a, b)`.
template <typename Less> std::vector<qsizetype> StableRowOrder(qsizetype rows, Less less)
{
    std::vector<qsizetype> order(std::size_t(std::max<qsizetype>(rows, 0)));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

// Element i of `array` becomes the element at order[i] for every i below
// order.size(); later elements stay where they are.
template <typename T> void ApplyRowOrder(QList<T>& array, const std::vector<qsizetype>& order)
{
    const QList<T> old = array;
    for (std::size_t i = 0; i < order.size(); ++i)
        array[qsizetype(i)] = old[order[i]];
}

} // namespace tw

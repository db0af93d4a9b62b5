#pragma once
// Sorting rows kept as arrays side by side (element i of each array belongs
// to row i). Texts compare by UTF-16 code units (case-sensitive, so "B" comes
// before "a"); numbers as unsigned values; rows with equal keys keep their
// order. Arrays of fewer than two rows are left untouched. The functions keep
// no shared state and may run on several threads at once.

#include <QList>
#include <QStringList>

#include <cstdint>

namespace tw {

// Sorts rows 0 to keys.size() - 1 of `keys` and of every array given (null
// means absent) by the key text. Elements past the key count stay where they
// are. Returns false, and changes nothing, when a given array is shorter than
// the key array.
bool SortParallelArrays(QStringList& keys, QStringList* strings2, QStringList* strings3, QList<std::uint32_t>* numbers1,
    QList<std::uint32_t>* numbers2);
bool SortParallelArrays(QStringList& keys, QStringList& strings2);
bool SortParallelArrays(QStringList& keys, QStringList& strings2, QList<std::uint32_t>& numbers1);
bool SortParallelArrays(
    QStringList& keys, QStringList& strings2, QList<std::uint32_t>& numbers1, QList<std::uint32_t>& numbers2);

// Sorts (number, pointer) rows by the number; false when `pointers` is shorter.
bool SortNumbersWithPointers(QList<std::uint32_t>& numbers, QList<void*>& pointers);
// Sorts (text, pointer) rows by the text; false when `pointers` is shorter.
bool SortStringsWithPointers(QStringList& strings, QList<void*>& pointers);

} // namespace tw

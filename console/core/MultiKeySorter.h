#pragma once
// Sorts the rows of several arrays by up to ten keys, each ascending or
// descending; every key array is reordered. Rows equal on all keys keep their
// order. Texts compare by UTF-16 code units, numbers as unsigned values.
// The sorter refers to the caller's arrays, which must outlive it.

#include <QList>
#include <QStringList>

#include <cstdint>

namespace tw {

class CMultiKeySorter {
public:
    static constexpr int kMaxKeys = 10;

    CMultiKeySorter() = default;

    // Adds a key; the row count becomes the array's count. False (and no key
    // added) when ten keys are already set.
    bool AddStringKey(QStringList& strings, bool ascending);
    bool AddNumberKey(QList<std::uint32_t>& numbers, bool ascending);

    // Sorts the rows 0 to the row count - 1 (at most the shortest key array).
    void Sort();

private:
    struct Key {
        QStringList* strings = nullptr;
        QList<std::uint32_t>* numbers = nullptr;
        bool ascending = true;
    };

    int compareRows(qsizetype a, qsizetype b) const;

    Key m_keys[kMaxKeys];
    int m_keyCount = 0;
    qsizetype m_rowCount = 0;
};

} // namespace tw

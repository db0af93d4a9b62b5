/*
 * Sorts parallel lists together as the columns of one table, by up to kMaxKeys keys. Keys are
 * added first, the most significant one first; Sort then works out one row order and applies it to
 * every list. The sorter keeps pointers to the callers' lists and rearranges them in place, so
 * they must outlive it.
 */
#include "console/core/MultiKeySorter.h"

#include "console/core/RowOrder.h"

#include <algorithm>

namespace tw {

bool CMultiKeySorter::AddStringKey(QStringList& strings, bool ascending)
{
    if (m_keyCount == kMaxKeys)
        return false;
    m_keys[m_keyCount++] = { &strings, nullptr, ascending };
    m_rowCount = strings.size();
    return true;
}

bool CMultiKeySorter::AddNumberKey(QList<std::uint32_t>& numbers, bool ascending)
{
    if (m_keyCount == kMaxKeys)
        return false;
    m_keys[m_keyCount++] = { nullptr, &numbers, ascending };
    m_rowCount = numbers.size();
    return true;
}

int CMultiKeySorter::compareRows(qsizetype a, qsizetype b) const
{
    for (int k = 0; k < m_keyCount; ++k) {
        const Key& key = m_keys[k];
        int result;
        if (key.strings) {
            result = QString::compare((*key.strings)[a], (*key.strings)[b], Qt::CaseSensitive);
        } else {
            const std::uint32_t x = (*key.numbers)[a];
            const std::uint32_t y = (*key.numbers)[b];
            // Compared rather than subtracted, as an unsigned difference wraps: 1 - 2 would be
            // 4294967295.
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
        if (result != 0)
            return key.ascending ? result : -result;
    }
    return 0;
}

void CMultiKeySorter::Sort()
{
    qsizetype rows = m_rowCount;
    // Lists may differ in length; the shortest sets the row count, which keeps compareRows inside
    // every list.
    for (int k = 0; k < m_keyCount; ++k)
        rows = std::min(rows, m_keys[k].strings ? m_keys[k].strings->size() : m_keys[k].numbers->size());
    if (rows < 2)
        return;

    // A stable sort of the row order gives the same rows as a stable exchange
    // sort, in n log n instead of n squared comparisons.
    const std::vector<qsizetype> order
        = StableRowOrder(rows, [this](qsizetype a, qsizetype b) { return compareRows(a, b) < 0; });
    // Lists are rearranged only once the order is complete, because compareRows reads them.
    for (int k = 0; k < m_keyCount; ++k) {
        if (m_keys[k].strings)
            ApplyRowOrder(*m_keys[k].strings, order);
        else
            ApplyRowOrder(*m_keys[k].numbers, order);
    }
}

} // namespace tw

/*
 * Decides row by row what a text list shows: a new filter or a pin changes the state, then Qt asks
 * filterAcceptsRow about the rows again.
 */
#include "console/ui/core/EntriesFilterProxy.h"

namespace tw::ui {

EntriesFilterProxy::EntriesFilterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void EntriesFilterProxy::SetFilter(const QString& filterText)
{
    m_filter = EntriesFilter(filterText);
    m_pinned.clear();
    invalidateRowsFilter();
}

void EntriesFilterProxy::Pin(const QStringList& entries)
{
    for (const QString& entry : entries)
        m_pinned.insert(entry);
    invalidateRowsFilter();
}

bool EntriesFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QString text = sourceModel()->index(sourceRow, 0, sourceParent).data().toString();
    // Pins go by text, not row, so equal texts show together.
    return m_filter.Matches(text) || m_pinned.contains(text);
}

} // namespace tw::ui

#pragma once
// The filter pass over an entries model (EntriesModel or any list whose
// column 0 holds the texts): shows the source rows that pass the filter, in
// the source's order, and follows the source as it changes. Entries pinned
// since the filter was last set show whatever the filter says, so that
// entries moved into a filtered list stay in sight until the next pass.
// UI thread only.

#include "console/ui/core/EntriesFilter.h"

#include <QSet>
#include <QSortFilterProxyModel>

namespace tw::ui {

class EntriesFilterProxy final : public QSortFilterProxyModel {
public:
    explicit EntriesFilterProxy(QObject* parent = nullptr);

    // Filters anew by the text (see EntriesFilter); unpins every entry.
    void SetFilter(const QString& filterText);
    const EntriesFilter& Filter() const { return m_filter; }
    void Pin(const QStringList& entries);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    EntriesFilter m_filter;
    QSet<QString> m_pinned;
};

} // namespace tw::ui

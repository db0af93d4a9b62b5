#pragma once
// The entries of a wizard step list: one row per page title, in page order
// (a title may hold several lines separated by line feeds), and which entry
// is the current one (CurrentRole). UI thread only.

#include "console/ui/core/ItemRoles.h"

#include <QAbstractListModel>
#include <QStringList>

namespace tw::ui {

class WizardStepModel final : public QAbstractListModel {
public:
    enum Role { CurrentRole = FirstModelRole };

    explicit WizardStepModel(QObject* parent = nullptr);

    // Replaces the entries; the current entry stays by number.
    void SetEntries(const QStringList& entries);
    QStringList Entries() const { return m_entries; }
    // Any number; only a row with that number shows as current.
    void SetCurrent(int row);
    int Current() const { return m_current; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void rowChanged(int row);

    QStringList m_entries;
    int m_current = 0;
};

} // namespace tw::ui

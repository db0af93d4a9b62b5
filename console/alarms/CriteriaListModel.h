#pragma once
// CriteriaListModel: the criteria of one test as list rows, in their order:
// a check mark in the Enable column (the criterion's enabled flag, which the
// user may toggle) and the five texts of CCriterion::GetTexts (display
// type, column title, value type, match, value). Each row keeps the index
// of its criterion (CriterionIndexRole). Refills announce the changed rows
// and add or remove rows at the end, never a reset. A toggled check mark
// goes to the owner at once through the handler. UI thread only.

#include "console/alarms/Criterion.h"
#include "console/ui/core/ItemRoles.h"
#include "console/ui/core/RowListModel.h"

#include <array>
#include <functional>
#include <vector>

namespace tw::alarms {

struct CriteriaListRow {
    int index = 0;
    bool enabled = false;
    std::array<QString, 5> texts;
    bool operator==(const CriteriaListRow&) const = default;
};

class CriteriaListModel final : public ui::RowListModel<CriteriaListRow> {
public:
    enum Column {
        EnableColumn,
        DisplayTypeColumn,
        ColumnTitleColumn,
        TypeColumn,
        MatchColumn,
        ValueColumn,
        ColumnCount
    };
    enum Role { CriterionIndexRole = ui::FirstModelRole };
    // Called with the criterion's index and its new flag.
    using EnabledHandler = std::function<void(int index, bool enabled)>;

    using RowListModel::RowListModel;

    void setCriteria(const std::vector<CCriterion>& criteria);
    void setEnabledHandler(EnabledHandler handler) { m_enabled = std::move(handler); }

    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    EnabledHandler m_enabled;
};

} // namespace tw::alarms

#pragma once
// The rows of the include-files manager's list: one row per include file
// of a store, in the store's order, with the columns "Title" and "Size"
// (the number of text lines, "%u lines").
//
// Roles: the display role gives the texts; RawValueRole (ItemRoles.h) what
// sorting compares (the title, the number of lines); EntryIndexRole, on
// every column, the entry's index in the store.
//
// setEntries takes a store's entries again: rows are added or removed at
// the end with begin/end calls, and the rows that stay and changed are
// announced in one dataChanged, so a view keeps its selection and scroll
// position over a refill. UI thread only.

#include "console/definitions/IncludeFile.h"
#include "console/ui/core/ItemRoles.h"
#include "console/ui/core/RowListModel.h"

#include <QList>

#include <vector>

namespace tw::definitions {

// One row: an include file's title and its number of lines.
struct IncludeFileRow {
    QString title;
    qsizetype lines = 0;
    bool operator==(const IncludeFileRow&) const = default;
};

class IncludeFilesModel final : public ui::RowListModel<IncludeFileRow> {
    Q_OBJECT

public:
    enum Column { TitleColumn, SizeColumn, ColumnCount };
    enum Role { EntryIndexRole = ui::FirstModelRole };

    explicit IncludeFilesModel(QObject* parent = nullptr);

    void setEntries(const std::vector<CIncludeFile>& entries);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

} // namespace tw::definitions

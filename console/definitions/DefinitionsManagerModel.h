#pragma once
// The rows of a definitions manager's list: "Title", the kind's folder
// column when it has one, then its detail columns; one row per entry and,
// when asked for, the "New Entry" row.
//
// Roles: the display role gives the texts; ImageIndexRole of column 0 image
// 0 for an entry and 2 for the "New Entry" row; RawValueRole what sorting
// compares; ItemDataRole the kind's item data (-1 for the "New Entry" row).
// The "New Entry" row sorts first in either order of the sorting proxy it
// is told of (SetSortProxy): its keys are below every text ascending and
// above every text descending.
//
// SetEntries replaces every row (one reset). UI thread only.

#include "console/definitions/DefinitionsManagerKind.h"
#include "console/ui/core/ItemRoles.h"

#include <QAbstractTableModel>
#include <QStringList>

class QSortFilterProxyModel;

namespace tw::definitions {

class DefinitionsManagerModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { ItemDataRole = ui::FirstModelRole };
    static constexpr qint64 kNewEntryData = -1;
    static constexpr int kEntryImage = 0;
    static constexpr int kNewEntryImage = 2;

    explicit DefinitionsManagerModel(QObject* parent = nullptr);

    // The headers from the kind's answers (DefinitionsManagerKind.h).
    void SetColumns(const std::optional<QString>& folderColumn, const QString& columnTitles);
    // -1 without a folder column.
    int FolderColumn() const { return m_folderColumn; }
    int FirstDetailColumn() const { return m_firstDetail; }
    void SetEntries(const ManagerEntries& entries, bool newEntryRow);
    bool HasNewEntryRow() const { return m_newEntryRow; }
    // The entries, without the "New Entry" row.
    int EntryCount() const { return int(m_rows.size()) - (m_newEntryRow ? 1 : 0); }
    void SetSortProxy(const QSortFilterProxyModel* proxy) { m_proxy = proxy; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QStringList cells;
        qint64 itemData = 0;
    };

    QVariant NewEntryKey() const;

    QStringList m_headers;
    int m_folderColumn = -1;
    int m_firstDetail = 1;
    bool m_newEntryRow = false;
    QList<Row> m_rows;
    const QSortFilterProxyModel* m_proxy = nullptr;
};

} // namespace tw::definitions

#pragma once
// The items of a column tree: a tree of texts in which each item carries
// its column texts in one string, separated by tab characters ("name\t12\t
// ok"). Column c of an item shows the text after the c-th tab, up to the
// next; a missing field leaves its column empty. At most kMaxColumns
// columns, each with a title. Items change through begin/end calls, so
// views keep their state. UI thread only.

#include "console/ui/core/ItemRoles.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <memory>
#include <vector>

namespace tw::ui {

class ColumnTreeModel final : public QAbstractItemModel {
public:
    static constexpr int kMaxColumns = 16;
    // The whole tab-separated text of an item (every column answers it).
    enum Role { ItemTextRole = FirstModelRole };

    explicit ColumnTreeModel(QObject* parent = nullptr);
    ~ColumnTreeModel() override;

    // Inserts a column before `column` (appends for -1 or past the end);
    // answers its index, or -1 when there are kMaxColumns already.
    int InsertColumn(int column, const QString& title);

    // Inserts an item under the parent (a root item for an invalid parent)
    // before `row` (appends for -1 or past the end); answers its column-0
    // index.
    QModelIndex InsertItem(const QString& text, const QModelIndex& parent = {}, int row = -1);
    bool SetItemText(const QModelIndex& item, const QString& text);
    QString GetItemText(const QModelIndex& item) const;
    // Removes the item and everything under it.
    bool DeleteItem(const QModelIndex& item);
    void DeleteAllItems();

    // Field `column` of a tab-separated text; empty when it has none.
    static QString Field(const QString& text, int column);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Node {
        QString text;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };

    Node* nodeOf(const QModelIndex& index) const;
    int rowOf(const Node* node) const;

    Node m_root;
    QStringList m_titles;
};

} // namespace tw::ui

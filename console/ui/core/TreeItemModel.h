#pragma once
// A tree of items, one column, the rows of the console's tree controls.
// Each item has a text, an image index (ImageIndexRole; -1 none; the image
// and the selected image are one), a state-image index (StateImageRole: 0
// none, 1 unchecked, 2 checked, 3 partly checked, which CheckStateRole
// shows as a check box) and a number of the owner's (ItemDataRole). An item
// is known by its index; the invalid index is the root above the top-level
// items. Rows change through begin/end calls, values through dataChanged.
// UI thread only.

#include "console/ui/core/ItemRoles.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

namespace tw::ui {

class TreeItemModel : public QAbstractItemModel {
public:
    enum Role { StateImageRole = FirstModelRole, ItemDataRole };

    explicit TreeItemModel(QObject* parent = nullptr);
    ~TreeItemModel() override;

    // Inserts a child of the parent directly after `after` (a child of the
    // same parent), or last when `after` is invalid; the new item's index.
    QModelIndex InsertItem(
        const QString& text, int image, const QModelIndex& parent = {}, const QModelIndex& after = {});
    // Inserts a child of the parent at `row` (0 to the child count) with its
    // number of the owner's; the new item's index.
    QModelIndex InsertItemAt(const QString& text, int image, quint64 data, const QModelIndex& parent, int row);
    void Clear();

    QString Text(const QModelIndex& item) const;
    int Image(const QModelIndex& item) const;
    void SetImage(const QModelIndex& item, int image);
    int StateImage(const QModelIndex& item) const;
    void SetStateImage(const QModelIndex& item, int state);
    quint64 ItemData(const QModelIndex& item) const;
    void SetItemData(const QModelIndex& item, quint64 value);
    bool HasChildren(const QModelIndex& item) const { return rowCount(item) > 0; }
    // The text and the number of the parent's child at `row` (below the
    // parent's row count), without making its index.
    const QString& ChildText(const QModelIndex& parent, int row) const;
    quint64 ChildData(const QModelIndex& parent, int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    struct Node;

    Node* NodeOf(const QModelIndex& index) const;
    int RowOf(const Node* node) const;

    std::unique_ptr<Node> m_root;
};

} // namespace tw::ui

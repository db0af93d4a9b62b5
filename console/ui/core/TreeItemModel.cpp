/*
 * Keeps a one-column tree of heap-allocated nodes behind Qt's item model interface. Each index
 * carries its node's address, and an invalid index stands for the hidden root, so top-level items
 * need no special path. Setters go through setData, and insertions and removals are wrapped in
 * Qt's begin and end calls, so views follow each change. Nodes keep their address when siblings
 * are added or removed, which keeps the pointers in indexes good until the node itself is removed.
 */
#include "console/ui/core/TreeItemModel.h"

#include <algorithm>

namespace tw::ui {

struct TreeItemModel::Node {
    QString text;
    int image = -1;
    int state = 0;
    quint64 data = 0;
    // Not owning; null only in the root. The parent owns its children through the vector below.
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    ~Node();
};

// The descendants are taken apart through a list rather than by each child's
// own destructor, so that a deep tree does not take a stack frame per level.
TreeItemModel::Node::~Node()
{
    std::vector<std::unique_ptr<Node>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<Node>& child : node->children)
            pending.push_back(std::move(child));
        // The moved-from pointers left here are null. If they stayed, this node's own destructor
        // would take them into its list and dereference them.
        node->children.clear();
    }
}

TreeItemModel::TreeItemModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
{
}

// Defaulted here, where Node is complete, as the owning pointer to the root needs that to delete
// it.
TreeItemModel::~TreeItemModel() = default;

TreeItemModel::Node* TreeItemModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

int TreeItemModel::RowOf(const Node* node) const
{
    // A node does not store its row, so finding it is linear in the number of siblings. The root
    // has no parent and must not be passed.
    const auto& siblings = node->parent->children;
    const auto found = std::find_if(
        siblings.cbegin(), siblings.cend(), [node](const auto& sibling) { return sibling.get() == node; });
    return int(found - siblings.cbegin());
}

QModelIndex TreeItemModel::InsertItem(
    const QString& text, int image, const QModelIndex& parent, const QModelIndex& after)
{
    int row = int(NodeOf(parent)->children.size());
    // An invalid `after`, or one under another parent, leaves the new item at the end; one at row
    // 2 puts it at row 3.
    if (after.isValid() && after.parent() == parent)
        row = after.row() + 1;
    return InsertItemAt(text, image, 0, parent, row);
}

QModelIndex TreeItemModel::InsertItemAt(
    const QString& text, int image, quint64 data, const QModelIndex& parent, int row)
{
    Node* parentNode = NodeOf(parent);
    // The row is not checked: it must lie between 0 and the parent's child count. Qt needs this
    // call before the children change.
    beginInsertRows(parent, row, row);
    auto node = std::make_unique<Node>();
    node->text = text;
    node->image = image;
    node->data = data;
    node->parent = parentNode;
    parentNode->children.insert(parentNode->children.begin() + row, std::move(node));
    endInsertRows();
    // Made after the insertion, since index() rejects a row that does not exist yet.
    return index(row, 0, parent);
}

void TreeItemModel::Clear()
{
    // On an empty tree the count is 0, and removeRows returns false without a signal.
    removeRows(0, rowCount());
}

QString TreeItemModel::Text(const QModelIndex& item) const
{
    // NodeOf would answer an invalid index with the root, so the getters test for it and return a
    // neutral value instead.
    return item.isValid() ? NodeOf(item)->text : QString();
}

int TreeItemModel::Image(const QModelIndex& item) const
{
    return item.isValid() ? NodeOf(item)->image : -1;
}

void TreeItemModel::SetImage(const QModelIndex& item, int image)
{
    setData(item, image, ImageIndexRole);
}

int TreeItemModel::StateImage(const QModelIndex& item) const
{
    return item.isValid() ? NodeOf(item)->state : 0;
}

void TreeItemModel::SetStateImage(const QModelIndex& item, int state)
{
    setData(item, state, StateImageRole);
}

const QString& TreeItemModel::ChildText(const QModelIndex& parent, int row) const
{
    // Unlike index(), this does not check the row. The reference lasts until the item's text is
    // changed or the item is removed.
    return NodeOf(parent)->children[std::size_t(row)]->text;
}

quint64 TreeItemModel::ChildData(const QModelIndex& parent, int row) const
{
    return NodeOf(parent)->children[std::size_t(row)]->data;
}

quint64 TreeItemModel::ItemData(const QModelIndex& item) const
{
    return item.isValid() ? NodeOf(item)->data : 0;
}

void TreeItemModel::SetItemData(const QModelIndex& item, quint64 value)
{
    setData(item, value, ItemDataRole);
}

QModelIndex TreeItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, NodeOf(parent)->children.at(std::size_t(row)).get());
}

QModelIndex TreeItemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const Node* parentNode = NodeOf(child)->parent;
    // Top-level items report an invalid parent, so the root is never exposed as an index and RowOf
    // is not called on it.
    if (parentNode == m_root.get())
        return {};
    return createIndex(RowOf(parentNode), 0, const_cast<Node*>(parentNode));
}

int TreeItemModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, by Qt's convention for tree models.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(NodeOf(parent)->children.size());
}

int TreeItemModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TreeItemModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Node* node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case RawValueRole:
        return node->text;
    case ImageIndexRole:
        return node->image;
    case StateImageRole:
        return node->state;
    case ItemDataRole:
        return node->data;
    case Qt::CheckStateRole:
        // The check state is derived from the state image. State 0 yields no value, so views draw
        // no check box.
        switch (node->state) {
        case 1:
            return Qt::Unchecked;
        case 2:
            return Qt::Checked;
        case 3:
            return Qt::PartiallyChecked;
        default:
            return {};
        }
    default:
        return {};
    }
}

bool TreeItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    Node* node = NodeOf(index);
    QList<int> roles;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Writing an equal value succeeds without a signal, which spares views a repaint.
        if (node->text == value.toString())
            return true;
        node->text = value.toString();
        roles = { Qt::DisplayRole, Qt::EditRole, RawValueRole };
        break;
    case ImageIndexRole:
        if (node->image == value.toInt())
            return true;
        node->image = value.toInt();
        // Qt::DecorationRole is announced too, for listeners whose picture depends on the image
        // index.
        roles = { ImageIndexRole, Qt::DecorationRole };
        break;
    case StateImageRole:
        if (node->state == value.toInt())
            return true;
        node->state = value.toInt();
        // Qt::CheckStateRole follows from the state, so both change together. Writing
        // Qt::CheckStateRole itself ends in the default case and is refused.
        roles = { StateImageRole, Qt::CheckStateRole };
        break;
    case ItemDataRole:
        node->data = value.toULongLong();
        roles = { ItemDataRole };
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, roles);
    return true;
}

bool TreeItemModel::removeRows(int row, int count, const QModelIndex& parent)
{
    Node* parentNode = NodeOf(parent);
    if (row < 0 || count < 1 || row + count > int(parentNode->children.size())
        || (parent.isValid() && parent.column() != 0))
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Erasing a node frees its whole subtree. Qt invalidates persistent indexes to it, but a plain
    // QModelIndex kept by a caller would hold a freed pointer.
    parentNode->children.erase(parentNode->children.begin() + row, parentNode->children.begin() + row + count);
    endRemoveRows();
    return true;
}

} // namespace tw::ui

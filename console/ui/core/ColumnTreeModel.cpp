/*
 * Stores a tree of tab-separated texts under a hidden root node and serves it through Qt's item
 * model interface. Indexes carry a raw node pointer, which nodeOf turns back into a node, with the
 * invalid index standing for the root. Each node is owned by its parent's child list, and changes
 * to the lists run between Qt's begin and end calls. Columns are cut from the text on demand, so
 * adding one leaves the stored items untouched.
 */
#include "console/ui/core/ColumnTreeModel.h"

#include <algorithm>

namespace tw::ui {

ColumnTreeModel::ColumnTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

ColumnTreeModel::~ColumnTreeModel() = default;

int ColumnTreeModel::InsertColumn(int column, const QString& title)
{
    if (m_titles.size() >= kMaxColumns)
        return -1;
    const int at = column < 0 || column > m_titles.size() ? static_cast<int>(m_titles.size()) : column;
    beginInsertColumns({}, at, at);
    m_titles.insert(at, title);
    endInsertColumns();
    return at;
}

QModelIndex ColumnTreeModel::InsertItem(const QString& text, const QModelIndex& parent, int row)
{
    Node* owner = nodeOf(parent);
    const int count = static_cast<int>(owner->children.size());
    const int at = row < 0 || row > count ? count : row;
    beginInsertRows(parent, at, at);
    auto node = std::make_unique<Node>();
    node->text = text;
    node->parent = owner;
    // The vector holds pointers, so shifting siblings moves no node and the pointers inside
    // existing indexes stay good.
    owner->children.insert(owner->children.begin() + at, std::move(node));
    endInsertRows();
    // With no column inserted yet, index() refuses and the answer is invalid although the item is
    // stored.
    return index(at, 0, parent);
}

bool ColumnTreeModel::SetItemText(const QModelIndex& item, const QString& text)
{
    // An internal pointer from another model must not be read as a Node, hence the model check.
    if (!item.isValid() || item.model() != this)
        return false;
    nodeOf(item)->text = text;
    // One string feeds all columns, so the whole row is reported as changed.
    emit dataChanged(item.siblingAtColumn(0), item.siblingAtColumn(std::max(0, columnCount() - 1)));
    return true;
}

QString ColumnTreeModel::GetItemText(const QModelIndex& item) const
{
    return item.isValid() && item.model() == this ? nodeOf(item)->text : QString();
}

bool ColumnTreeModel::DeleteItem(const QModelIndex& item)
{
    if (!item.isValid() || item.model() != this)
        return false;
    Node* node = nodeOf(item);
    Node* owner = node->parent;
    // The row and parent are taken while the node still exists; erasing it destroys its subtree
    // too.
    const int row = rowOf(node);
    beginRemoveRows(item.parent(), row, row);
    owner->children.erase(owner->children.begin() + row);
    endRemoveRows();
    return true;
}

void ColumnTreeModel::DeleteAllItems()
{
    // An empty list would announce the range 0 to -1, which is not a valid removal.
    if (m_root.children.empty())
        return;
    beginRemoveRows({}, 0, static_cast<int>(m_root.children.size()) - 1);
    m_root.children.clear();
    endRemoveRows();
}

QString ColumnTreeModel::Field(const QString& text, int column)
{
    // For "name\t12\tok", column 1 gives "12" and column 3 an empty string.
    return text.section(QLatin1Char('\t'), column, column);
}

QModelIndex ColumnTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, nodeOf(parent)->children.at(static_cast<std::size_t>(row)).get());
}

QModelIndex ColumnTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    Node* owner = nodeOf(child)->parent;
    // Top-level items belong to the hidden root, which views know only as the invalid index.
    if (owner == &m_root)
        return {};
    return createIndex(rowOf(owner), 0, owner);
}

int ColumnTreeModel::rowCount(const QModelIndex& parent) const
{
    // Children hang from column 0 alone, matching the column parent() answers with.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int ColumnTreeModel::columnCount(const QModelIndex&) const
{
    return static_cast<int>(m_titles.size());
}

QVariant ColumnTreeModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const QString& text = nodeOf(index)->text;
    if (role == Qt::DisplayRole)
        return Field(text, index.column());
    if (role == ItemTextRole)
        return text;
    return {};
}

QVariant ColumnTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_titles.size())
        return {};
    return m_titles.at(section);
}

ColumnTreeModel::Node* ColumnTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : const_cast<Node*>(&m_root);
}

// Searches the siblings linearly, so the cost grows with their number. The node must not be the
// root, whose parent is null.
int ColumnTreeModel::rowOf(const Node* node) const
{
    const auto& siblings = node->parent->children;
    const auto found = std::find_if(
        siblings.begin(), siblings.end(), [node](const std::unique_ptr<Node>& child) { return child.get() == node; });
    return static_cast<int>(found - siblings.begin());
}

} // namespace tw::ui

/*
 * Keeps the columns, items, colours and selection of a report and offers them to Qt views as a
 * table model. In stored mode the items lie in m_items; in virtual mode only a count is kept, and
 * GetItemEntry asks the owner for values and holds them in a small cache. Reads in both modes pass
 * through GetItemEntry, while SetItem, InsertItem and the deletions refuse to work in virtual
 * mode. The selection is a list in order of selection with an index beside it, and removed entries
 * linger until CompactSelection runs. Code that renumbers items must compact first and call
 * RelistSelection afterwards.
 */
#include "console/reports/reportctrl/CReportItemModel.h"

#include "console/core/WholeCharacters.h"

#include <algorithm>

namespace tw::reports {

CReportItemModel::CReportItemModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CReportItemModel::SetVirtual(bool on)
{
    // Setting the mode it already has keeps the items; a real change drops items and selection but
    // keeps columns and colours.
    if (on == m_virtual)
        return;
    beginResetModel();
    m_virtual = on;
    m_items.clear();
    m_virtualCount = 0;
    m_selection.clear();
    RelistSelection();
    // kNoItem empties the slots of the items but not the template, which takes a call of its own.
    UncacheItem(kNoItem);
    UncacheItem(kTemplateItem);
    endResetModel();
}

int CReportItemModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : GetItemCount();
}

int CReportItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GetColumnCount();
}

QVariant CReportItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index))
        return {};
    const CReportItemEntry& entry = GetItemEntry(index.row(), index.column(), RVIM_TEXT);
    // Copied, because the entry may lie in a cache slot that a later read of another item
    // overwrites.
    const CReportCell cell = entry.Cell(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.hasText ? QVariant(cell.text) : QVariant();
    case ui::RawValueRole:
        // The text if there is one, even an empty one, otherwise the image index, which is -1 when
        // there is no image either.
        return cell.hasText ? QVariant(cell.text) : QVariant(cell.image);
    case ui::ImageIndexRole:
        return cell.image;
    case Qt::CheckStateRole:
        // Three cases: negative means no check box and gives no value, 0 is unchecked, any other
        // number is checked.
        return cell.check < 0 ? QVariant() : QVariant(int(cell.check != 0 ? Qt::Checked : Qt::Unchecked));
    case Qt::ForegroundRole:
        // Colours are indexes into m_colors. One outside the table gives no value, so the view
        // falls back to its own colour.
        return cell.color >= 0 && cell.color < m_colors.size() ? QVariant(m_colors.at(cell.color)) : QVariant();
    case Qt::BackgroundRole:
        return entry.bkColor >= 0 && entry.bkColor < m_colors.size() ? QVariant(m_colors.at(entry.bkColor))
                                                                     : QVariant();
    case StateRole:
        return entry.state;
    case PreviewHeightRole:
        return entry.previewHeight;
    case ItemDataRole:
        return entry.data;
    case TextColorIndexRole:
        return cell.color;
    case BackColorIndexRole:
        return entry.bkColor;
    case BoldRole:
        return (entry.state & RVIS_BOLD) != 0;
    case HasTextRole:
        return cell.hasText;
    default:
        return {};
    }
}

QVariant CReportItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const CReportColumnEntry& column = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return (column.format & RVCF_STRING) != 0 ? QVariant(column.title) : QVariant();
    case Qt::TextAlignmentRole:
        switch (column.format & RVCF_ALIGNMASK) {
        case RVCF_RIGHT:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case RVCF_CENTER:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case ui::ImageIndexRole:
        return (column.format & RVCF_IMAGE) != 0 ? QVariant(column.image) : QVariant();
    default:
        return {};
    }
}

CReportItemEntry CReportItemModel::EmptyEntry() const
{
    CReportItemEntry entry;
    // One absent cell per column, so that column numbers can be used directly as indexes into the
    // cells.
    entry.cells.resize(m_columns.size());
    return entry;
}

int CReportItemModel::InsertColumn(int index, const CReportColumn& column)
{
    // An index equal to the number of columns is allowed and appends.
    if (index < 0 || index > m_columns.size())
        return -1;
    // Only a negative width is replaced here; the limits are stored but not applied. The image is
    // kept only with its flag, otherwise it is 0.
    CReportColumnEntry entry { column.format, column.width < 0 ? kDefaultWidth : column.width, column.minWidth,
        column.maxWidth, (column.format & RVCF_IMAGE) != 0 ? column.image : 0, column.title };
    beginInsertColumns(QModelIndex(), index, index);
    m_columns.insert(index, entry);
    // The smaller of the two positions keeps the insert inside an entry that has fewer cells than
    // there are columns.
    m_template.cells.insert(std::min<qsizetype>(index, m_template.cells.size()), CReportCell());
    for (CReportItemEntry& item : m_items)
        item.cells.insert(std::min<qsizetype>(index, item.cells.size()), CReportCell());
    // Cached items were built for the old columns and have to go. The template can stay, since its
    // new cell is absent and a read of it asks the owner.
    UncacheItem(kNoItem);
    endInsertColumns();
    return index;
}

bool CReportItemModel::SetColumn(int index, const CReportColumn& column)
{
    if (index < 0 || index >= m_columns.size())
        return false;
    // The width in the caller's record is ignored: the column keeps its current one, which
    // StoreColumnWidth changes.
    const int width = m_columns.at(index).width;
    m_columns[index] = CReportColumnEntry { column.format, width, column.minWidth, column.maxWidth,
        (column.format & RVCF_IMAGE) != 0 ? column.image : 0, column.title };
    emit headerDataChanged(Qt::Horizontal, index, index);
    return true;
}

bool CReportItemModel::DeleteColumn(int index)
{
    if (index < 0 || index >= m_columns.size())
        return false;
    beginRemoveColumns(QModelIndex(), index, index);
    m_columns.removeAt(index);
    if (index < m_template.cells.size())
        m_template.cells.removeAt(index);
    for (CReportItemEntry& item : m_items) {
        if (index < item.cells.size())
            item.cells.removeAt(index);
    }
    UncacheItem(kNoItem);
    UncacheItem(kTemplateItem);
    endRemoveColumns();
    return true;
}

bool CReportItemModel::StoreColumnWidth(int index, int width)
{
    if (index < 0 || index >= m_columns.size())
        return false;
    // Stored as given, without limits and without a signal; both are left to the caller.
    m_columns[index].width = width;
    return true;
}

int CReportItemModel::GetItemCount() const
{
    return m_virtual ? m_virtualCount : int(m_items.size());
}

void CReportItemModel::SetItemCount(int count)
{
    // In stored mode the count follows from the items and cannot be set.
    if (!m_virtual || count < 0 || count == m_virtualCount)
        return;
    if (count > m_virtualCount) {
        // Growing from 10 to 15 announces rows 10 to 14, and shrinking from 15 to 10 announces the
        // same rows as removed.
        beginInsertRows(QModelIndex(), m_virtualCount, count - 1);
        m_virtualCount = count;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), count, m_virtualCount - 1);
        m_virtualCount = count;
        endRemoveRows();
    }
    // Entries taken off the selection may still stand in m_selection, and RelistSelection lists
    // whatever it finds there. Without compacting first, they would be selected again.
    CompactSelection();
    m_selection.removeIf([count](int item) { return item >= count; });
    RelistSelection();
    UncacheItem(kNoItem);
}

// Gives the entry of an item that the caller has checked to be in range or the template. In stored
// mode it is simply looked up, and the column and mask play no part. In virtual mode the owner is
// asked unless the cache already has what is wanted.
const CReportItemEntry& CReportItemModel::GetItemEntry(int item, int subItem, quint32 mask) const
{
    if (!m_virtual)
        return item == kTemplateItem ? m_template : m_items.at(item);
    CReportItemEntry* entry = nullptr;
    bool hit = false;
    if (item == kTemplateItem) {
        entry = &m_template;
        hit = m_templateCached;
    } else {
        // Items that lie kCacheSlots apart share a slot, and the later one pushes out the earlier.
        // The second remainder keeps the slot from going negative, since in C++ a negative number
        // has a negative remainder.
        CacheSlot& slot = m_cache[std::size_t(((item % kCacheSlots) + kCacheSlots) % kCacheSlots)];
        entry = &slot.entry;
        hit = slot.item == item;
        if (!hit || !m_itemCache)
            slot.item = item;
    }
    // A cached item is enough only if the wanted cell is known. A cell the owner left wholly unset
    // stays absent and is asked for again at each read.
    if (m_itemCache && hit && (subItem < 0 || !entry->Cell(subItem).IsAbsent()))
        return *entry;
    if (item == kTemplateItem)
        m_templateCached = true;
    // A kept item only lacked this cell: the others stay.
    if (!hit)
        *entry = EmptyEntry();
    else if (!m_itemCache)
        entry->cells.fill(CReportCell(), m_columns.size());
    AskOwner(item, subItem, mask, *entry);
    // Refers to the cache itself, so it holds only until another item is read into the same slot.
    return *entry;
}

void CReportItemModel::AskOwner(int item, int subItem, quint32 mask, CReportItemEntry& entry) const
{
    if (m_notifier.Owner() == nullptr)
        return;
    CReportDispInfo info;
    info.item.item = item;
    info.item.subItem = subItem;
    // A request for a cell includes its text whatever the caller asked for, because the cached
    // cell serves later readers too.
    info.item.mask = mask | (subItem >= 0 ? quint32(RVIM_TEXT) : 0u);
    info.item.textSize = kTextLimit + 1;
    m_notifier.Send(RVN_GETDISPINFO, info);
    const CReportItem& answer = info.item;
    if (subItem >= 0 && subItem < entry.cells.size()) {
        CReportCell cell;
        cell.color = (answer.mask & RVIM_COLOR) != 0 ? answer.color : -1;
        cell.image = (answer.mask & RVIM_IMAGE) != 0 ? answer.image : -1;
        cell.check = (answer.mask & RVIM_CHECK) != 0 ? answer.check : -1;
        // The answer comes back in the mask of the request, so a text bit the owner leaves set
        // counts as a text, even when the text is empty.
        cell.hasText = (answer.mask & RVIM_TEXT) != 0;
        cell.text = cell.hasText ? LeftWholeCharacters(answer.text, kTextLimit) : QString();
        entry.cells[subItem] = cell;
    }
    // The item's own values are replaced by each answer, also one about a single cell: a bit
    // missing now resets a value that an earlier answer gave.
    entry.bkColor = (answer.mask & RVIM_BKCOLOR) != 0 ? answer.bkColor : -1;
    entry.previewHeight = (answer.mask & RVIM_PREVIEW) != 0 ? answer.previewHeight : 0;
    entry.state = (answer.mask & RVIM_STATE) != 0 ? answer.state : 0;
}

// Forgets one item, the template, or with kNoItem all items but not the template. The next read
// then asks the owner again.
void CReportItemModel::UncacheItem(int item) const
{
    if (item == kNoItem) {
        for (CacheSlot& slot : m_cache)
            slot.item = kNoItem;
    } else if (item == kTemplateItem) {
        m_templateCached = false;
    } else {
        CacheSlot& slot = m_cache[std::size_t(((item % kCacheSlots) + kCacheSlots) % kCacheSlots)];
        // The slot may hold another item that shares it, and that one stays.
        if (slot.item == item)
            slot.item = kNoItem;
    }
}

// The mask works both ways: on entry it says what a virtual owner is asked for, on return which
// fields hold a value. On failure the record is left untouched.
bool CReportItemModel::GetItem(CReportItem& item) const
{
    if (item.item < kTemplateItem || item.item >= GetItemCount() || item.subItem >= GetColumnCount())
        return false;
    const CReportItemEntry& entry = GetItemEntry(item.item, item.subItem, item.mask);
    const CReportCell cell = entry.Cell(item.subItem < 0 ? 0 : item.subItem);
    quint32 mask = RVIM_STATE | RVIM_LPARAM;
    if (entry.previewHeight > 0)
        mask |= RVIM_PREVIEW;
    if (entry.bkColor >= 0)
        mask |= RVIM_BKCOLOR;
    // A textSize of 10 takes at most 9 characters. With 0 the text is cleared and its bit left
    // out, even if the cell has one.
    if (item.textSize > 0 && cell.hasText) {
        mask |= RVIM_TEXT;
        item.text = LeftWholeCharacters(cell.text, item.textSize - 1);
    } else {
        item.text.clear();
    }
    if (cell.image >= 0)
        mask |= RVIM_IMAGE;
    if (cell.check >= 0)
        mask |= RVIM_CHECK;
    if (cell.color >= 0)
        mask |= RVIM_COLOR;
    item.mask = mask;
    item.image = cell.image;
    item.check = cell.check;
    item.color = cell.color;
    item.bkColor = entry.bkColor;
    item.previewHeight = entry.previewHeight;
    item.state = entry.state;
    item.data = entry.data;
    return true;
}

QString CReportItemModel::GetItemText(int item, int subItem) const
{
    CReportItem record;
    record.mask = RVIM_TEXT;
    record.item = item;
    record.subItem = subItem;
    record.textSize = kTextLimit + 1;
    // An item out of range, a cell without text and an empty text all give an empty string.
    return GetItem(record) ? record.text : QString();
}

CReportItemEntry& CReportItemModel::StoredEntry(int item)
{
    // No range check: callers test the item first and come here only in stored mode.
    return item == kTemplateItem ? m_template : m_items[item];
}

// Writes only the fields named in the mask and leaves the rest as they are. A column of -1 writes
// to column 0.
bool CReportItemModel::SetItem(const CReportItem& item)
{
    if (m_virtual || item.item < kTemplateItem || item.item >= GetItemCount() || item.subItem >= GetColumnCount())
        return false;
    CReportItemEntry& entry = StoredEntry(item.item);
    const int column = item.subItem < 0 ? 0 : item.subItem;
    if (column < entry.cells.size()) {
        CReportCell& cell = entry.cells[column];
        if ((item.mask & RVIM_TEXT) != 0) {
            // Set even for an empty text, which then differs from a cell that has none.
            cell.hasText = true;
            cell.text = LeftWholeCharacters(item.text, kTextLimit);
        }
        if ((item.mask & RVIM_COLOR) != 0)
            cell.color = item.color;
        if ((item.mask & RVIM_IMAGE) != 0)
            cell.image = item.image;
        if ((item.mask & RVIM_CHECK) != 0)
            cell.check = item.check;
    }
    if ((item.mask & RVIM_BKCOLOR) != 0)
        entry.bkColor = item.bkColor;
    if ((item.mask & RVIM_PREVIEW) != 0)
        entry.previewHeight = item.previewHeight;
    // Focus and selection cannot be changed this way: a selected item given only RVIS_BOLD ends up
    // bold and still selected. StoreItemState is the way to change those two bits.
    if ((item.mask & RVIM_STATE) != 0)
        entry.state
            = (item.state & ~quint32(RVIS_FOCUSED | RVIS_SELECTED)) | (entry.state & (RVIS_FOCUSED | RVIS_SELECTED));
    if ((item.mask & RVIM_LPARAM) != 0)
        entry.data = item.data;
    EmitItemChanged(item.item);
    return true;
}

void CReportItemModel::EmitItemChanged(int item)
{
    // The template has no row and therefore no model index, so it has a signal of its own.
    if (item == kTemplateItem) {
        emit templateChanged();
        return;
    }
    // Without columns there is no valid index to report.
    if (!m_columns.isEmpty())
        emit dataChanged(index(item, 0), index(item, int(m_columns.size()) - 1));
}

int CReportItemModel::InsertItem(const CReportItem* item)
{
    if (m_virtual)
        return kNoItem;
    if (item == nullptr) {
        // A copy of the template at the end, every cell and the item's values.
        CReportItem first;
        first.item = kTemplateItem;
        first.subItem = 0;
        first.textSize = kTextLimit + 1;
        // Fails when there are no columns, and the new item then starts from a blank record.
        if (!GetItem(first))
            first = CReportItem();
        first.item = GetItemCount();
        first.subItem = 0;
        // Calls itself once with a real record, which brings column 0 and the item's own values.
        const int index = InsertItem(&first);
        if (index < 0)
            return index;
        for (int column = 1; column < GetColumnCount(); ++column) {
            CReportItem cell;
            cell.item = kTemplateItem;
            cell.subItem = column;
            cell.textSize = kTextLimit + 1;
            if (GetItem(cell)) {
                cell.item = index;
                // Only the cell's fields are copied for the further columns; the item's values
                // came with column 0.
                cell.mask &= RVIM_TEXT | RVIM_COLOR | RVIM_IMAGE | RVIM_CHECK;
                SetItem(cell);
            }
        }
        return index;
    }
    const int index = item->item;
    // An index equal to the count appends.
    if (index < 0 || index > GetItemCount())
        return kNoItem;
    beginInsertRows(QModelIndex(), index, index);
    m_items.insert(index, EmptyEntry());
    // The row is inserted empty and announced first, because SetItem reports a change of that row,
    // which views must already know.
    endInsertRows();
    CReportItem values = *item;
    values.item = index;
    SetItem(values);
    // Selected items at or behind the new one move up: with 2 and 5 selected, an insert at 3
    // leaves 2 and 6. Compacting first keeps removed entries from coming back.
    CompactSelection();
    for (int& selected : m_selection) {
        if (selected >= index)
            ++selected;
    }
    RelistSelection();
    return index;
}

bool CReportItemModel::DeleteItem(int item)
{
    if (m_virtual || item < 0 || item >= GetItemCount())
        return false;
    CReportNotify deleted;
    deleted.item = item;
    deleted.subItem = 0;
    deleted.data = m_items.at(item).data;
    // The owner is told while the item is still in place, and gets its data along with the number.
    m_notifier.Send(RVN_ITEMDELETED, deleted);
    beginRemoveRows(QModelIndex(), item, item);
    m_items.removeAt(item);
    CompactSelection();
    // With 2, 5 and 7 selected, deleting 5 leaves 2 and 6.
    m_selection.removeAll(item);
    for (int& selected : m_selection) {
        if (selected > item)
            --selected;
    }
    // Done before endRemoveRows, so that whoever reacts to that signal finds the selection already
    // renumbered.
    RelistSelection();
    endRemoveRows();
    return true;
}

bool CReportItemModel::DeleteAllItems()
{
    if (m_virtual)
        return false;
    // The owner hears of all items before the first is removed, so the numbers it is given stay
    // valid throughout.
    for (int item = 0; item < m_items.size(); ++item) {
        CReportNotify deleted;
        deleted.item = item;
        deleted.subItem = 0;
        deleted.data = m_items.at(item).data;
        m_notifier.Send(RVN_ITEMDELETED, deleted);
    }
    // An empty model has no last row to announce, and Qt does not accept such a range.
    if (!m_items.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_items.size()) - 1);
        m_items.clear();
        m_selection.clear();
        RelistSelection();
        endRemoveRows();
    }
    m_selection.clear();
    RelistSelection();
    return true;
}

quint32 CReportItemModel::GetItemState(int item) const
{
    if (item < kTemplateItem || item >= GetItemCount())
        return 0;
    // Column -1 asks for the item's values alone, without a cell.
    return GetItemEntry(item, -1, RVIM_STATE).state;
}

// Replaces the whole state, focus and selection included, and emits no signal. In virtual mode the
// state belongs to the owner, so only the cached copy is dropped.
void CReportItemModel::StoreItemState(int item, quint32 state)
{
    if (item < kTemplateItem || item >= GetItemCount())
        return;
    if (m_virtual || m_itemCache)
        UncacheItem(item);
    if (m_virtual)
        return;
    StoredEntry(item).state = state;
}

const QList<int>& CReportItemModel::SelectionList() const
{
    // Removed entries are cleared out here, so a reader never sees them. The reference returned
    // follows later changes.
    CompactSelection();
    return m_selection;
}

void CReportItemModel::SetSelectionList(const QList<int>& items)
{
    m_selection = items;
    RelistSelection();
}

// Keeps the order of selection. If 4 is removed from 4, 7 and added again, the list may read 4, 7,
// 4 until it is compacted; the index points to the last one, so 7, 4 remains.
void CReportItemModel::AddToSelectionList(int item)
{
    if (m_listed.contains(item))
        return;
    m_listed.insert(item, m_selection.size());
    m_selection.append(item);
}

// Takes the item out of the index only, which spares a search through the list. Of 10 entries,
// five may go this way; the sixth removal compacts, so the cost stays small per removal.
void CReportItemModel::RemoveFromSelectionList(int item)
{
    if (!m_listed.remove(item))
        return;
    // The entry stays until the list is next read or half of it is gone.
    if (++m_unlisted > m_selection.size() / 2)
        CompactSelection();
}

// Rebuilds the index from the list and takes every entry as selected, so no removed ones may be
// left in it. Of duplicates, the index keeps the last position.
void CReportItemModel::RelistSelection()
{
    m_listed.clear();
    for (qsizetype at = 0; at < m_selection.size(); ++at)
        m_listed.insert(m_selection.at(at), at);
    m_unlisted = 0;
}

void CReportItemModel::CompactSelection() const
{
    if (m_unlisted == 0)
        return;
    QList<int> kept;
    kept.reserve(m_listed.size());
    for (qsizetype at = 0; at < m_selection.size(); ++at) {
        const int item = m_selection.at(at);
        // An entry counts only if the index points to this very position; otherwise it was
        // removed, or added again further back. The index is moved to the new position at the same
        // time.
        if (const auto entry = m_listed.find(item); entry != m_listed.end() && *entry == at) {
            *entry = kept.size();
            kept.append(item);
        }
    }
    m_selection = kept;
    m_unlisted = 0;
}

int CReportItemModel::InsertColor(int index, quint32 rgb)
{
    // A position out of range appends instead of failing, so callers need the returned index.
    // Colour indexes held by items are not adjusted: those at or past the new entry now mean the
    // colour before it.
    if (index < 0 || index > m_colors.size())
        index = int(m_colors.size());
    m_colors.insert(index, rgb);
    emit colorsChanged();
    return index;
}

bool CReportItemModel::DeleteColor(int index)
{
    if (index < 0 || index >= m_colors.size())
        return false;
    // Later colours move down by one, while the indexes stored in items stay as they are.
    m_colors.removeAt(index);
    emit colorsChanged();
    return true;
}

void CReportItemModel::DeleteAllColors()
{
    m_colors.clear();
    emit colorsChanged();
}

quint32 CReportItemModel::GetColor(int index) const
{
    // An index outside the table gives 0, which cannot be told from an entry of value 0.
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : 0;
}

bool CReportItemModel::SetColor(int index, quint32 rgb)
{
    if (index < 0 || index >= m_colors.size())
        return false;
    m_colors[index] = rgb;
    emit colorsChanged();
    return true;
}

} // namespace tw::reports

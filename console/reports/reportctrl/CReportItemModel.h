#pragma once
// CReportItemModel: the data of a report list control, a table model with
// one row per item (in item order) and one column per column, shown or
// not. Besides the rows it keeps the template item (-1), which the control
// shows in a band of its own, the colour table its colour indexes address,
// and the list of selected items in the order they were selected.
//
// In virtual mode the model holds no items: it asks its owner for each one
// (RVN_GETDISPINFO) and keeps the answers in a cache of 128 slots, slot =
// index mod 128, the template in one of its own; items are then neither
// set, inserted nor deleted here.
//
// Roles: the text (DisplayRole), RawValueRole (the text, or the image
// index of a cell without text), ImageIndexRole, the check state, the
// colours of the table as 0xAARRGGBB values (ForegroundRole: the cell's
// text colour; BackgroundRole: the item's), and the roles below. UI thread
// only.

#include "console/reports/reportctrl/CReportColumn.h"
#include "console/reports/reportctrl/CReportItem.h"
#include "console/reports/reportctrl/CReportItemEntry.h"
#include "console/reports/reportctrl/ReportNotifier.h"
#include "console/ui/core/ItemRoles.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <array>

namespace tw::reports {

class CReportItemModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        StateRole = ui::FirstModelRole, // RVIS_* bits
        PreviewHeightRole,
        ItemDataRole,
        TextColorIndexRole, // -1 none
        BackColorIndexRole, // -1 none
        BoldRole, // the item's cells are drawn in the bold font
        HasTextRole, // the cell has a text (an empty one counts)
    };
    static constexpr int kCacheSlots = 128;
    static constexpr int kDefaultWidth = 200;
    // UTF-16 units a cell keeps of a written text; a character that the cut
    // would halve is left out whole.
    static constexpr int kTextLimit = 255;

    explicit CReportItemModel(QObject* parent = nullptr);

    ReportNotifier& Notifier() { return m_notifier; }
    const ReportNotifier& Notifier() const { return m_notifier; }

    // Virtual mode; switching resets the model, so it belongs to the setup.
    void SetVirtual(bool on);
    bool IsVirtual() const { return m_virtual; }
    // RVP_ITEMCACHE: keep the owner's answers.
    void SetItemCache(bool on) { m_itemCache = on; }
    bool ItemCache() const { return m_itemCache; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Columns. A new column has an absent cell in every item.
    int InsertColumn(int index, const CReportColumn& column);
    bool SetColumn(int index, const CReportColumn& column);
    bool DeleteColumn(int index);
    int GetColumnCount() const { return int(m_columns.size()); }
    const CReportColumnEntry& GetColumn(int index) const { return m_columns.at(index); }
    // Stores a width as it is (the control clamps); false out of range.
    bool StoreColumnWidth(int index, int width);

    // Items: as in the control's interface (GetItem, SetItem, ...).
    int GetItemCount() const;
    void SetItemCount(int count); // virtual mode only
    bool GetItem(CReportItem& item) const;
    bool SetItem(const CReportItem& item);
    int InsertItem(const CReportItem* item); // null: a copy of the template at the end
    bool DeleteItem(int item);
    bool DeleteAllItems();
    // The item's entry, asking the owner in virtual mode; item -1 is the
    // template. The reference holds until the next call.
    const CReportItemEntry& GetItemEntry(int item, int subItem, quint32 mask) const;
    // Drops a cached item: -2 all, -1 the template.
    void UncacheItem(int item) const;
    // Reads a cell's text (256 characters); empty when there is none.
    QString GetItemText(int item, int subItem) const;

    // The state as the selection keeps it; in virtual mode only the cache
    // entry is dropped and the owner keeps the state.
    quint32 GetItemState(int item) const;
    void StoreItemState(int item, quint32 state);
    // Selected items, each once, in the order they were selected. The list
    // is kept apart from the RVIS_SELECTED bits, which may be set or cleared
    // without it; an index of its items, kept in step by every change of the
    // list, answers whether an item is on it and where, so that adding and
    // taking off one item do not search the list.
    const QList<int>& SelectionList() const;
    void SetSelectionList(const QList<int>& items);
    bool IsInSelectionList(int item) const { return m_listed.contains(item); }
    // Appends the item unless it is on the list already.
    void AddToSelectionList(int item);
    void RemoveFromSelectionList(int item);

    // The colour table (0xAARRGGBB).
    int InsertColor(int index, quint32 rgb);
    bool DeleteColor(int index);
    void DeleteAllColors();
    quint32 GetColor(int index) const; // 0 out of range
    bool SetColor(int index, quint32 rgb);
    int GetColorCount() const { return int(m_colors.size()); }

signals:
    // The template item changed.
    void templateChanged();
    // The colour table changed.
    void colorsChanged();

private:
    struct CacheSlot {
        int item = kNoItem;
        CReportItemEntry entry;
    };
    CReportItemEntry EmptyEntry() const;
    CReportItemEntry& StoredEntry(int item);
    void AskOwner(int item, int subItem, quint32 mask, CReportItemEntry& entry) const;
    void EmitItemChanged(int item);
    // After the list was changed in place.
    void RelistSelection();
    // Drops the entries of the items taken off the list.
    void CompactSelection() const;

    ReportNotifier m_notifier;
    bool m_virtual = false;
    bool m_itemCache = true;
    int m_virtualCount = 0;
    QList<CReportColumnEntry> m_columns;
    QList<CReportItemEntry> m_items;
    mutable CReportItemEntry m_template;
    mutable bool m_templateCached = false;
    mutable std::array<CacheSlot, kCacheSlots> m_cache;
    QList<quint32> m_colors;
    // Until compacted the list also holds the entries of items taken off
    // it: an entry counts while m_listed gives its index for its item.
    mutable QList<int> m_selection;
    mutable QHash<int, qsizetype> m_listed;
    mutable qsizetype m_unlisted = 0;
};

} // namespace tw::reports

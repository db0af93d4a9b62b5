/*
 * Joins an item store (m_items), a row order (m_rows) and a header into one report view. Item
 * changes go to the store first; then the open editor's position, the scroll bar and the painting
 * follow. The header itself holds the order and visibility of the columns, and m_headerOrder is a
 * cached list of the shown ones that SyncHeaderOrder rebuilds. Showing and hiding run under
 * m_quietHeader, so that OnSectionResized does not take them for a resize by the user.
 */
#include "console/reports/reportctrl/ui/CReportCtrl.h"

#include "console/reports/reportctrl/ui/CReportColumnList.h"
#include "console/reports/reportctrl/ui/CReportTipWnd.h"
#include "console/reports/reportctrl/ui/ReportHeaderModel.h"
#include "console/ui/CFlatHeaderCtrl.h"
#include "console/ui/SysColor.h"

#include <QApplication>
#include <QScrollBar>

namespace tw::reports {

CReportCtrl::CReportCtrl(QWidget* parent)
    : QAbstractItemView(parent)
    , m_headerModel(new ReportHeaderModel(this))
    , m_header(new ui::CFlatHeaderCtrl(Qt::Horizontal, viewport()))
    , m_tip(new CReportTipWnd(this))
    , m_noItems(QString::fromLatin1(kNoItemsText))
    , m_sortTip(QString::fromLatin1(kSortTipFormat))
{
    m_wheelLines = CReportCtrl::GetWheelScrollLines();
    QAbstractItemView::setModel(&m_rows);
    m_headerModel->setSourceModel(&m_rows);
    m_headerModel->SetImages(&m_images);
    // The base view starts no selection and no editor of its own.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held.
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    Initialize();
}

// The items go without RVN_ITEMDELETED: the owner, often the window
// around the control, may be gone already.
CReportCtrl::~CReportCtrl()
{
    // An open editor goes first and quietly: it must not call back into a
    // control that is going.
    delete m_editor.data();
    m_editor = nullptr;
    // The list belongs to its creator and may outlive the control, so it has to drop its pointer
    // here.
    if (m_columnList != nullptr)
        m_columnList->SetReportCtrl(nullptr);
    delete m_tip;
}

bool CReportCtrl::Create(quint32 style, const QRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    m_items.Notifier().SetId(id);
    setGeometry(rect);
    // Nothing is removed, so style bits set before Create stay set.
    ModifyStyle(0, style);
    show();
    return true;
}

void CReportCtrl::Initialize()
{
    m_header->setModel(m_headerModel);
    // The style's own minimum would otherwise hold narrow columns wider than their stored width.
    m_header->setMinimumSectionSize(0);
    m_header->setStretchLastSection(false);
    // Qt's own section dragging stays off; SetDragDrop turns on the header's drag, which reports
    // through beginDrag and endDrag.
    m_header->setSectionsMovable(false);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->SetDragDrop(true);
    connect(m_header, &QHeaderView::sectionResized, this, &CReportCtrl::OnSectionResized);
    connect(m_header, &QHeaderView::sectionClicked, this, &CReportCtrl::OnSectionClicked);
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this, &CReportCtrl::OnSectionHandleDoubleClicked);
    connect(m_header, &QHeaderView::sectionMoved, this, [this] {
        // A move just marks the cached order as stale. ShowColumn may move several sections in a
        // row, and the order is rebuilt when it is next needed.
        m_headerOrderDirty = true;
        viewport()->update();
    });
    connect(m_header, &ui::CFlatHeaderCtrl::beginDrag, this, &CReportCtrl::OnHeaderBeginDrag);
    connect(m_header, &ui::CFlatHeaderCtrl::endDrag, this, &CReportCtrl::OnHeaderEndDrag);
    // New columns start hidden.
    connect(&m_items, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        // Hiding a section resizes it to zero, which signals sectionResized. Without the flag that
        // would end an open edit and send RVN_COLUMNCHANGED. The width set on the hidden section
        // is kept by the header until the section is shown.
        m_quietHeader = true;
        for (int column = first; column <= last; ++column) {
            m_header->hideSection(column);
            m_header->resizeSection(column, m_items.GetColumn(column).width);
        }
        m_quietHeader = false;
        SyncHeaderOrder();
    });
    connect(&m_items, &CReportItemModel::templateChanged, this, [this] { viewport()->update(m_rectTemplate); });
    connect(&m_items, &CReportItemModel::colorsChanged, this, [this] { viewport()->update(); });
    ApplyFont();
    InitSysColors();
    Layout();
}

void CReportCtrl::InitSysColors()
{
    using ui::SysColor;
    namespace sc = tw::syscolors;
    m_crBack = SysColor(sc::Window);
    m_crBackSel = SysColor(sc::Highlight);
    m_crBackSelNoFocus = SysColor(sc::BtnFace);
    m_crText = SysColor(sc::WindowText);
    m_crTextSel = SysColor(sc::HighlightText);
    m_crTextSelNoFocus = SysColor(sc::WindowText);
    m_crGrid = SysColor(sc::BtnFace);
    m_crBackDisabled = SysColor(sc::BtnFace);
    m_crHighlight3D = SysColor(sc::BtnHighlight);
    m_crShadow3D = SysColor(sc::DkShadow3D);
}

int CReportCtrl::GetWheelScrollLines() const
{
    return QApplication::wheelScrollLines();
}

void CReportCtrl::ApplyFont()
{
    m_font = font();
    m_fontBold = m_font;
    m_fontBold.setBold(true);
    m_header->setFont(m_font);
    const QFontMetrics metrics(m_font);
    // A font 13 pixels high with no leading gives rows of 15, or 16 with the horizontal grid line.
    // The height is worked out anew, so it replaces one given to SetRowHeight.
    m_rowHeight = metrics.height() + metrics.leading() + 2 + ((m_style & RVS_HGRID) != 0 ? 1 : 0);
    m_checkSize = QSize(m_rowHeight - 2, m_rowHeight - 2);
}

void CReportCtrl::changeEvent(QEvent* event)
{
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ApplyFont();
        Layout();
    } else if (event->type() == QEvent::EnabledChange) {
        viewport()->update();
    }
}

bool CReportCtrl::SetProperty(int id, const QVariant& value)
{
    // An unknown id or a value that does not convert returns false before anything changes.
    // Accepted properties all end in Layout, as several of them change sizes.
    switch (id) {
    case RVP_SPACING:
        if (!value.canConvert<int>())
            return false;
        m_spacing = value.toInt();
        break;
    case RVP_CHECKSIZE: {
        if (!value.canConvert<quint32>())
            return false;
        // Width and height come packed in one number, the width in the low 16 bits: 0x00100012
        // means 18 wide and 16 high.
        const quint32 size = value.toUInt();
        m_checkSize = QSize(int(size & 0xFFFF), int(size >> 16));
        break;
    }
    case RVP_NOITEMSTEXT:
        if (!value.canConvert<QString>())
            return false;
        m_noItems = value.toString();
        break;
    case RVP_GRIDSTYLE: {
        static constexpr Qt::PenStyle kStyles[] = { Qt::DotLine, Qt::DashLine, Qt::SolidLine };
        // A value that cannot become a number turns into -1 and fails the same range check as a
        // style past the end of the table.
        const int style = value.canConvert<int>() ? value.toInt() : -1;
        if (style < 0 || style > 2)
            return false;
        m_gridStyle = kStyles[style];
        break;
    }
    case RVP_SORTTIPFORMAT:
        if (!value.canConvert<QString>())
            return false;
        m_sortTip = value.toString();
        break;
    case RVP_NOTIFYMASK:
        if (!value.canConvert<quint32>())
            return false;
        m_items.Notifier().SetMask(value.toUInt());
        break;
    case RVP_ITEMCACHE:
        if (!value.canConvert<bool>())
            return false;
        m_items.SetItemCache(value.toBool());
        break;
    case RVP_SEPARATOR:
        // Cells are records: a separator has nothing left to separate.
        break;
    default:
        return false;
    }
    Layout();
    return true;
}

bool CReportCtrl::ModifyStyle(quint32 remove, quint32 add)
{
    // The edit is stored and closed first, because the row height and the store's mode may change
    // beneath the editor.
    EndEdit(true);
    const quint32 old = m_style;
    // A bit named in both masks ends up set, since the adding comes last.
    m_style = (m_style & ~remove) | add;
    // The grid line's pixel is added or taken away only when the bit really changes, so setting
    // RVS_HGRID twice does not grow the rows twice, and a height set by the caller is kept.
    if ((old & RVS_HGRID) == 0 && (m_style & RVS_HGRID) != 0)
        ++m_rowHeight;
    else if ((old & RVS_HGRID) != 0 && (m_style & RVS_HGRID) == 0)
        --m_rowHeight;
    if ((old ^ m_style) & RVS_OWNERDATA)
        m_items.SetVirtual((m_style & RVS_OWNERDATA) != 0);
    Layout();
    viewport()->update();
    return true;
}

void CReportCtrl::SetEmptyText(const QString& text)
{
    m_noItems = text;
    viewport()->update();
}

void CReportCtrl::SetRowHeight(int height)
{
    m_rowHeight = height;
    Layout();
}

// Columns.

QString CReportCtrl::SortTip(const QString& title) const
{
    // This is plain text replacement, not printf formatting: each "%s" becomes the title, and
    // other percent signs stay as they are.
    QString tip = m_sortTip;
    return tip.replace(QStringLiteral("%s"), title);
}

int CReportCtrl::InsertColumn(int column, const CReportColumn& entry, bool refreshList)
{
    // The store may refuse the column with a negative index, and then the editor stays put. An
    // insert at 1 moves an editor on column 2 to 3; an insert at 2 does so as well.
    const int index = m_items.InsertColumn(column, entry);
    // An open edit follows its column to the right.
    if (index >= 0 && IsEditing() && index <= m_editSubItem)
        ++m_editSubItem;
    if (index >= 0 && refreshList && m_columnList != nullptr)
        m_columnList->Refill();
    return index;
}

bool CReportCtrl::SetColumn(int column, const CReportColumn& entry, bool refreshList)
{
    if (!m_items.SetColumn(column, entry))
        return false;
    if (refreshList && m_columnList != nullptr)
        m_columnList->Refill();
    // The result is ignored on purpose: for a hidden column the width is stored but the call
    // returns false.
    SetColumnWidth(column, entry.width);
    return true;
}

bool CReportCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= m_items.GetColumnCount())
        return false;
    // An open edit follows its column, and ends unstored with it.
    if (IsEditing() && column == m_editSubItem)
        EndEdit(false);
    else if (IsEditing() && column < m_editSubItem)
        --m_editSubItem;
    // The column is hidden while its index still names it. Once the store has removed it, later
    // columns move down by one, so the order is read from the header again.
    HideColumn(column);
    m_items.DeleteColumn(column);
    SyncHeaderOrder();
    return true;
}

void CReportCtrl::DeleteAllColumns()
{
    // Each round goes through DeleteColumn, so an open edit and the header order are kept right
    // along the way.
    while (m_items.GetColumnCount() > 0)
        DeleteColumn(0);
}

int CReportCtrl::ShowColumn(int column, int position)
{
    if (column < 0 || column >= m_items.GetColumnCount() || IsColumnVisible(column))
        return -1;
    const CReportColumnEntry& entry = m_items.GetColumn(column);
    QList<int> order = HeaderOrder();
    // The position counts shown columns only. With three shown, 9 becomes 3, which puts the column
    // last, and -5 becomes 0.
    position = std::clamp(position, 0, int(order.size()));
    order.insert(position, column);
    m_quietHeader = true;
    m_header->showSection(column);
    m_header->resizeSection(column, entry.width);
    // Places the shown columns at visual 0 upwards, which pushes the hidden ones behind them.
    // Working from the left leaves the places already filled alone: for the order {2, 0} in a
    // header standing as 0, 1, 2, moving 2 to the front gives 2, 0, 1, and 0 is then in place.
    for (int place = 0; place < order.size(); ++place)
        m_header->moveSection(m_header->visualIndex(order.at(place)), place);
    ui::HeaderItemProps props;
    // The header's flags sit in the upper 16 bits of the column format; the mask lets just the
    // three width flags through.
    props.flags = (entry.format >> 16)
        & (ui::HeaderItemProps::AutoWidth | ui::HeaderItemProps::AutoWidthWithArrow | ui::HeaderItemProps::FixedWidth);
    props.minimumWidth = entry.minWidth;
    props.maximumWidth = entry.maxWidth;
    if ((entry.format & RVCF_SORTTIP) != 0) {
        props.toolTip = SortTip(entry.title);
        m_header->EnableToolTips(true);
    }
    m_header->SetItemEx(column, props);
    m_quietHeader = false;
    // The width the header ended up with is read back, because OnSectionResized was kept from
    // storing it.
    m_items.StoreColumnWidth(column, m_header->sectionSize(column));
    SyncHeaderOrder();
    UpdateScrollBar(0);
    viewport()->update();
    return GetIndexFromColumn(column);
}

bool CReportCtrl::HideColumn(int column)
{
    if (!IsColumnVisible(column))
        return false;
    // Hiding signals a resize to zero. The flag keeps OnSectionResized from acting on it, and the
    // stored width is left for the next ShowColumn.
    m_quietHeader = true;
    m_header->hideSection(column);
    m_quietHeader = false;
    SyncHeaderOrder();
    UpdateScrollBar(0);
    viewport()->update();
    return true;
}

bool CReportCtrl::HideAllColumns()
{
    // HeaderOrder returns a copy, so the loop is not upset when HideColumn rebuilds m_headerOrder.
    for (const int column : HeaderOrder()) {
        if (!HideColumn(column))
            return false;
    }
    return true;
}

bool CReportCtrl::IsColumnVisible(int column) const
{
    return column >= 0 && column < m_items.GetColumnCount() && !m_header->isSectionHidden(column);
}

int CReportCtrl::GetVisibleColumnCount() const
{
    return m_header->count() - m_header->hiddenSectionCount();
}

int CReportCtrl::GetColumnWidth(int column) const
{
    // Read from the store and not from the header, so a hidden column has a width too.
    return column >= 0 && column < m_items.GetColumnCount() ? m_items.GetColumn(column).width : -1;
}

bool CReportCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_items.GetColumnCount())
        return false;
    width = ClampColumnWidth(m_items.GetColumn(column), width, CReportItemModel::kDefaultWidth);
    m_items.StoreColumnWidth(column, width);
    // For a hidden column the clamped width is kept for the next ShowColumn, and false says that
    // nothing on screen changed.
    if (!IsColumnVisible(column))
        return false;
    // The quiet flag is not set here, so a real change of width runs OnSectionResized, which ends
    // an open edit and sends RVN_COLUMNCHANGED.
    m_header->resizeSection(column, width);
    return true;
}

int CReportCtrl::GetColumnFromIndex(int position) const
{
    // The cast is needed because HeaderOrder may have to rebuild its cache, even for a const
    // caller.
    const QList<int> order = const_cast<CReportCtrl*>(this)->HeaderOrder();
    return position >= 0 && position < order.size() ? order.at(position) : -1;
}

int CReportCtrl::GetIndexFromColumn(int column) const
{
    // A hidden or unknown column is not in the order and gives -1.
    return int(const_cast<CReportCtrl*>(this)->HeaderOrder().indexOf(column));
}

int CReportCtrl::TotalWidth() const
{
    return m_header->length();
}

QList<int> CReportCtrl::HeaderOrder()
{
    if (m_headerOrderDirty)
        SyncHeaderOrder();
    return m_headerOrder;
}

void CReportCtrl::SyncHeaderOrder()
{
    // The focus is a position among the shown columns but has to follow its column, so the column
    // is noted from the old order and looked up in the new one. With {0, 1, 2} and the focus at 1,
    // hiding column 0 leaves {1, 2} and the focus at 0; hiding column 1 leaves it at -1.
    const int focusedColumn
        = m_focusColumn >= 0 && m_focusColumn < m_headerOrder.size() ? m_headerOrder.at(m_focusColumn) : -1;
    m_headerOrder.clear();
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int section = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(section))
            m_headerOrder.append(section);
    }
    m_focusColumn = focusedColumn >= 0 ? int(m_headerOrder.indexOf(focusedColumn)) : -1;
    m_headerOrderDirty = false;
    if (m_columnList != nullptr)
        m_columnList->Refill();
}

void CReportCtrl::OnSectionResized(int section, int oldSize, int newSize)
{
    if (m_quietHeader || m_header->isSectionHidden(section))
        return;
    // The new width moves the cells under an open editor, so the edit is stored and closed first.
    EndEdit(true);
    if (oldSize != newSize)
        m_items.StoreColumnWidth(section, newSize);
    UpdateScrollBar(0);
    viewport()->update();
    CReportNotify changed;
    changed.item = kTemplateItem;
    changed.subItem = section;
    Notify(RVN_COLUMNCHANGED, changed);
}

// Items.

bool CReportCtrl::SetItem(const CReportItem& item)
{
    // The tip may show the old content, so it goes before the change is even tried.
    m_tip->Hide();
    if (!m_items.SetItem(item))
        return false;
    UpdateScrollBar(1);
    RedrawItems(item.item);
    return true;
}

CReportItem CReportCtrl::CellRecord(int item, int subItem, quint32 mask)
{
    CReportItem record;
    // The mask names the fields the record is about; a setter must fill in the value for each bit
    // it passes.
    record.mask = mask;
    record.item = item;
    record.subItem = subItem;
    return record;
}

bool CReportCtrl::SetItemText(int item, int subItem, const QString& text)
{
    CReportItem record = CellRecord(item, subItem, RVIM_TEXT);
    record.text = text;
    return SetItem(record);
}

int CReportCtrl::GetItemImage(int item, int subItem) const
{
    CReportItem record = CellRecord(item, subItem, RVIM_IMAGE);
    return m_items.GetItem(record) ? record.image : -1;
}

bool CReportCtrl::SetItemImage(int item, int subItem, int image)
{
    CReportItem record = CellRecord(item, subItem, RVIM_IMAGE);
    record.image = image;
    return SetItem(record);
}

int CReportCtrl::GetItemCheck(int item, int subItem) const
{
    CReportItem record = CellRecord(item, subItem, RVIM_CHECK);
    return m_items.GetItem(record) ? record.check : -1;
}

bool CReportCtrl::SetItemCheck(int item, int subItem, int check)
{
    CReportItem record = CellRecord(item, subItem, RVIM_CHECK);
    record.check = check;
    return SetItem(record);
}

qint32 CReportCtrl::GetItemData(int item) const
{
    // The data belong to the whole item, hence sub-item -1. A failed read gives 0, which cannot be
    // told from a stored 0.
    CReportItem record = CellRecord(item, -1, RVIM_LPARAM);
    return m_items.GetItem(record) ? record.data : 0;
}

bool CReportCtrl::SetItemData(int item, qint32 data)
{
    CReportItem record = CellRecord(item, -1, RVIM_LPARAM);
    record.data = data;
    return SetItem(record);
}

void CReportCtrl::SetItemCount(int count)
{
    if (!m_items.IsVirtual())
        return;
    // The first row is noted before the count changes and set again afterwards, no higher than the
    // new count.
    const int first = FirstRow();
    m_items.SetItemCount(count);
    UpdateScrollBar(1);
    SetFirstRow(std::min(count, first));
    viewport()->update();
}

int CReportCtrl::InsertItem(const CReportItem* item)
{
    const int index = m_items.InsertItem(item);
    if (index >= 0) {
        // An open edit follows its item down.
        if (IsEditing() && index <= m_editItem)
            ++m_editItem;
        UpdateScrollBar(1);
        viewport()->update();
    }
    return index;
}

int CReportCtrl::InsertItem(int index, const QString& text, int image, int check, int color)
{
    CReportItem record;
    record.item = index;
    // The text goes in with the item. A negative image, check or colour leaves its bit out of the
    // mask, so the field counts as not given.
    record.subItem = 0;
    record.mask = RVIM_TEXT;
    record.text = text;
    if (image >= 0) {
        record.mask |= RVIM_IMAGE;
        record.image = image;
    }
    if (check >= 0) {
        record.mask |= RVIM_CHECK;
        record.check = check;
    }
    if (color >= 0) {
        record.mask |= RVIM_COLOR;
        record.color = color;
    }
    return InsertItem(&record);
}

int CReportCtrl::AddItem(const QString& text, int image, int check, int color)
{
    return InsertItem(GetItemCount(), text, image, check, color);
}

bool CReportCtrl::DeleteItem(int item)
{
    // The editor's index is adjusted once the store has accepted the deletion: with item 5 being
    // edited, deleting item 2 moves the edit to 4.
    if (!m_items.DeleteItem(item))
        return false;
    // An open edit follows its item, and ends unstored with it.
    if (IsEditing() && item == m_editItem)
        EndEdit(false);
    else if (IsEditing() && item < m_editItem)
        --m_editItem;
    // The view keeps its first row unless the deletion left room below the
    // last row; then the last rows fill it.
    SetFirstRow(VerticalScrollStep(RowGeometry(), ReportThumbPosition, FirstRow(), FirstRow()));
    UpdateScrollBar(1);
    viewport()->update();
    return true;
}

bool CReportCtrl::DeleteAllItems()
{
    if (!m_items.DeleteAllItems())
        return false;
    // The edited item is gone by now, so the text is dropped instead of stored, and the focus row
    // is cleared for the same reason.
    EndEdit(false);
    m_rows.SetFocusRow(kNoItem);
    UpdateScrollBar(1);
    SetFirstRow(0);
    viewport()->update();
    return true;
}

bool CReportCtrl::SetRowOrder(const QList<int>& items)
{
    // The order lives in m_rows, apart from the item store, so an open edit needs no new index
    // here.
    if (!m_rows.SetRowOrder(items))
        return false;
    viewport()->update();
    return true;
}

bool CReportCtrl::MoveRowUp(int row)
{
    if (!m_rows.MoveRowUp(row))
        return false;
    viewport()->update();
    return true;
}

bool CReportCtrl::MoveRowDown(int row)
{
    if (!m_rows.MoveRowDown(row))
        return false;
    viewport()->update();
    return true;
}

// Images, background, colours.

bool CReportCtrl::SetImageList(const QList<QIcon>& images)
{
    // The header model holds the address of m_images, not a copy, so the new list has to go into
    // the same member.
    m_images = images;
    m_headerModel->SetImages(&m_images);
    // An empty list or a null first image still replaces the old images, but the image size and
    // row height stay as they were.
    if (images.isEmpty() || images.first().isNull())
        return false;
    const QList<QSize> sizes = images.first().availableSizes();
    // The first size of the first image stands for them all, or 16 by 16 if the icon names none.
    // The row height only grows: rows of 15 become 24 for an image 24 high, and rows of 30 stay.
    m_imageSize = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    m_rowHeight = std::max(m_rowHeight, m_imageSize.height());
    Layout();
    return true;
}

bool CReportCtrl::SetBackgroundImage(const QString& name)
{
    // The old picture is dropped first, so after a failed load there is no background.
    m_background = QPixmap();
    const bool loaded = m_background.load(name);
    viewport()->update();
    return loaded && !m_background.isNull();
}

int CReportCtrl::InsertColor(int index, const QColor& colour)
{
    // The colour keeps its alpha. No repaint is asked for here, as Initialize ties one to the
    // store's colorsChanged signal.
    return m_items.InsertColor(index, colour.rgba());
}

bool CReportCtrl::DeleteColor(int index)
{
    return m_items.DeleteColor(index);
}

void CReportCtrl::DeleteAllColors()
{
    m_items.DeleteAllColors();
}

QColor CReportCtrl::GetColor(int index) const
{
    return QColor::fromRgba(m_items.GetColor(index));
}

bool CReportCtrl::SetColor(int index, const QColor& colour)
{
    return m_items.SetColor(index, colour.rgba());
}

void CReportCtrl::SetColumnList(CReportColumnList* list)
{
    // Null or another list first takes the old one off the header as drop target. The old list
    // keeps its own pointer to the control, and its destructor compares GetColumnList with itself
    // so as not to unset its successor.
    if (m_columnList != nullptr && m_columnList != list)
        m_header->SetDropTarget(nullptr);
    m_columnList = list;
    if (list != nullptr) {
        m_header->SetDropTarget(list);
        // This empties the list, which is filled again when the shown columns next change or
        // Refill is called.
        list->SetReportCtrl(this);
    }
}

CReportColumnList* CReportCtrl::GetColumnList() const
{
    return m_columnList;
}

qint64 CReportCtrl::Notify(int code, CReportNmhdr& record) const
{
    return m_items.Notifier().Send(code, record);
}

} // namespace tw::reports

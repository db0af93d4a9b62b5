/*
 * Shows a GridTableModel in a table view and reports what happens in it to the parent widget and
 * to a separate notify window. Grid rows and columns count from 1, with 0 for the headers, while
 * the view's sections count from 0, hence the many "- 1". Column widths, hidden columns and row
 * heights exist both in the GridCore and in the view, so layout code has to write both. While a
 * cell is edited, OnModifyCell posts DspEdit to the grid itself and OnDspEdit builds the notice; a
 * commit passes through commitData.
 */
#include "console/ui/grid/CDerivedGridWnd.h"

#include "console/ui/ColorRef.h"
#include "console/ui/grid/CGridCellNotice.h"
#include "console/ui/grid/CGridCheckBox.h"
#include "console/ui/grid/COwnGXBrowseEditNoWrap.h"
#include "console/ui/grid/COwnGXComboBoxWnd.h"
#include "console/ui/grid/COwnGXLinePlotter.h"
#include "console/ui/grid/COwnGXProgressCtrl.h"
#include "console/ui/grid/COwnGXPushbutton.h"
#include "console/ui/grid/COwnGXRadioButtonEx.h"
#include "console/ui/grid/CRowFieldDlg.h"
#include "console/ui/grid/GridDateTimeCell.h"
#include "console/ui/grid/GridItemDelegate.h"
#include "console/ui/grid/GridMaskedEditCell.h"
#include "console/ui/grid/GridPasswordCell.h"
#include "console/ui/grid/InputFieldRows.h"
#include "console/ui/grid/core/GridArithmetic.h"
#include "console/ui/grid/core/GridSerials.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/scripts/LineValues.h"
#include "console/ui/CAddRowsDlg.h"
#include "console/ui/CommandMap.h"

#include "platform/syscolors/SysColors.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScrollBar>

namespace tw::grid {

namespace CDerivedGridWndDetail {

// The view's style with the grid-line colour of the appearance.
class GridLineStyle final : public QProxyStyle {
public:
    QRgb colour = 0;
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        // QTableView asks for this hint as it paints, so a changed colour needs a repaint but no
        // new style.
        if (hint == QStyle::SH_Table_GridLineColor)
            return int(colour);
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace CDerivedGridWndDetail

using namespace CDerivedGridWndDetail;
using shell::MessageRegistry;
using shell::RegisteredMessage;

CDerivedGridWnd::CDerivedGridWnd(const GridServices& services, QWidget* parent)
    : QTableView(parent)
    , m_services(services)
    , m_model(new GridTableModel(this))
    , m_delegate(new GridItemDelegate(*this, this))
    , m_serial(services.serials.Next())
    , m_gridLineColour(SysColorRef(syscolors::BtnFace))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    RegisterCellKinds();
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // A resize from code sets the flag too. The event filter clears it on a mouse press in a
    // header, so a release finds it set when a section was resized after that press.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { m_tracking = true; });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { m_tracking = true; });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
        [this] { PostToParent(RegisteredMessage::DoubleClick, 0, 0); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &CDerivedGridWnd::SyncLayoutFromCore);
    // The stack's index moves on a push, an undo and a redo. The view keeps its own widths, so it
    // has to fetch the column layout from the core after each of them.
    connect(&m_model->UndoStack(), &QUndoStack::indexChanged, this, &CDerivedGridWnd::SyncLayoutFromCore);
    m_messages.On(RegisteredMessage::DspEdit, &CDerivedGridWnd::OnDspEdit);
    m_messages.On(RegisteredMessage::RunScript, &CDerivedGridWnd::OnRunScript);
    // The grid is a receiver itself: OnModifyCell and PostRunScript post to it, and event() hands
    // those messages to the two handlers above.
    m_services.receivers.add(this);
    SetGridLineColour(m_gridLineColour);
}

CDerivedGridWnd::~CDerivedGridWnd()
{
    // The model is a child object and is deleted by the QObject destructor, after the grid's own
    // part is gone. A signal sent during that teardown would call SyncLayoutFromCore on an object
    // that no longer is a grid.
    disconnect(&m_model->UndoStack(), nullptr, this, nullptr);
    disconnect(m_model, nullptr, this, nullptr);
    // QWidget::setStyle does not take ownership, so the style is detached from the view first and
    // then deleted here.
    setStyle(nullptr);
    delete m_lineStyle;
}

// Gives the delegate one handler object for each control number that a cell style can name. The
// combo box class serves two of them, told apart by its flag: true for kComboBox, false for
// kDropDownList.
void CDerivedGridWnd::RegisterCellKinds()
{
    GridItemDelegate& kinds = *m_delegate;
    kinds.Register(kEditControl, std::make_unique<COwnGXEditControlNoWrap>(*this));
    kinds.Register(kStaticText, std::make_unique<GridCellKind>(*this));
    kinds.Register(kPushbutton, std::make_unique<COwnGXPushbutton>(*this));
    kinds.Register(kHotspotEdit, std::make_unique<COwnGXBrowseEditNoWrap>(*this));
    kinds.Register(kCheckBox3d, std::make_unique<CGridCheckBox>(*this));
    kinds.Register(kComboBox, std::make_unique<COwnGXComboBoxWnd>(*this, true));
    kinds.Register(kDropDownList, std::make_unique<COwnGXComboBoxWnd>(*this, false));
    kinds.Register(kMaskedEdit, std::make_unique<GridMaskedEditCell>(*this));
    kinds.Register(kProgressbar, std::make_unique<COwnGXProgressCtrl>(*this));
    kinds.Register(kPasswordEdit, std::make_unique<GridPasswordCell>(*this));
    kinds.Register(kDateTime, std::make_unique<GridDateTimeCell>(*this));
    kinds.Register(kLinePlotter, std::make_unique<COwnGXLinePlotter>(*this));
    kinds.Register(kRadioButtons, std::make_unique<COwnGXRadioButtonEx>(*this, true));
}

bool CDerivedGridWnd::IsCurrentCell(int row, int column) const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && GridTableModel::GridRow(current) == row
        && GridTableModel::GridColumn(current) == column;
}

QRect CDerivedGridWnd::CellScreenRect(int row, int column) const
{
    const QRect rect = visualRect(m_model->CellIndex(row, column));
    return QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

// A null window turns the notices off. The command map is kept as a plain pointer, so it has to
// live as long as the window it belongs to.
void CDerivedGridWnd::SetNotifyWindow(QObject* window, ui::CommandMap* commands)
{
    m_notify = window;
    m_notifyCommands = commands;
    if (window != nullptr)
        m_services.receivers.add(window);
}

void CDerivedGridWnd::SetColCount(int columns)
{
    m_model->SetColCount(columns);
}

bool CDerivedGridWnd::SetCurrentCell(int row, int column)
{
    const QModelIndex index = m_model->CellIndex(row, column);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    return true;
}

// The column is x and the row is y. With no current cell the result is (0, 0), which cannot be
// mistaken for a data cell, as those start at 1.
QPoint CDerivedGridWnd::CurrentCell() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {};
    return QPoint(GridTableModel::GridColumn(current), GridTableModel::GridRow(current));
}

// The parent is looked up and registered at the time of the call, so a grid moved to another
// parent reports there from then on. Without a parent the message is dropped.
void CDerivedGridWnd::PostToParent(RegisteredMessage message, qint64 wParam, qint64 lParam)
{
    if (QWidget* parent = parentWidget())
        m_services.receivers.post(m_services.receivers.add(parent), MessageRegistry::type(message), wParam, lParam);
}

// Takes over the record and passes it on with the message. If there is no notify window, the
// record is destroyed here.
void CDerivedGridWnd::SendToNotify(
    RegisteredMessage message, qint64 wParam, qint64 lParam, std::unique_ptr<shell::MessageRecord> record)
{
    if (m_notify.isNull())
        return;
    m_services.receivers.send(
        m_services.receivers.add(m_notify.data()), MessageRegistry::type(message), wParam, lParam, std::move(record));
}

void CDerivedGridWnd::PostEnterCommand()
{
    if (m_notify.isNull() || m_notifyCommands == nullptr)
        return;
    ui::CommandMap* commands = m_notifyCommands;
    // Queued, so the command runs after the key or editor event that led here is finished. Qt
    // drops the call if the window is destroyed before that.
    QMetaObject::invokeMethod(
        m_notify.data(), [commands] { commands->RunMenuCommand(kEnterCommand); }, Qt::QueuedConnection);
}

// A click is reported twice: the parent gets a posted message with the packed cell and the grid's
// serial, the notify window a sent one whose record holds the cell's number, its position and the
// grid id.
void CDerivedGridWnd::CellButtonClicked(int row, int column)
{
    PostToParent(RegisteredMessage::PushButton, PackRowColumn(row, column), m_serial);
    CGridCellNotice notice;
    // The cast through a 32-bit integer gives the same value whether long has 32 or 64 bits.
    notice.value = long(std::int32_t(scripts::LeadingDecimal(GetValue(row, column))));
    notice.row = unsigned(row);
    notice.column = unsigned(column);
    notice.gridId = m_gridId;
    SendToNotify(RegisteredMessage::GridButton, 0, 0, std::make_unique<GridCellNoticeRecord>(notice));
}

// Goes to the grid's own queue first. OnRunScript then passes the packed cell on, and the notify
// window that counts is the one set at that later time.
void CDerivedGridWnd::PostRunScript(int row, int column)
{
    m_services.receivers.post(m_services.receivers.add(this), MessageRegistry::type(RegisteredMessage::RunScript), 0,
        PackRowColumn(row, column));
}

void CDerivedGridWnd::OnRunScript(qint64, qint64 lParam)
{
    if (m_notify.isNull())
        return;
    m_services.receivers.post(
        m_services.receivers.add(m_notify.data()), MessageRegistry::type(RegisteredMessage::RunScript), 0, lParam);
}

// Called for each change inside an open editor. The notice is not built here but in OnDspEdit,
// from the text the cell has when the posted message arrives. OnCellChanged runs at once, with or
// without a notify window.
void CDerivedGridWnd::OnModifyCell(int row, int column)
{
    if (!m_notify.isNull())
        m_services.receivers.post(m_services.receivers.add(this), MessageRegistry::type(RegisteredMessage::DspEdit), 0,
            PackRowColumn(row, column));
    OnCellChanged(row, column);
}

// Text being typed is not in the model before the commit, so an open line edit or combo box is
// asked first. A cell with another editor, or with none, gives its stored value.
QString CDerivedGridWnd::CurrentText(int row, int column) const
{
    if (QWidget* editor = indexWidget(m_model->CellIndex(row, column))) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            return line->text();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->currentText();
    }
    return GetValue(row, column);
}

void CDerivedGridWnd::OnDspEdit(qint64, qint64 lParam)
{
    // Reverses PackRowColumn: the row sits above bit 15 and the column in the low 16 bits, so
    // 0x30002 is row 3, column 2.
    const int row = int(lParam >> 16);
    const int column = int(lParam & 0xFFFF);
    CGridCellNotice notice;
    notice.text = CurrentText(row, column);
    notice.value = long(std::int32_t(scripts::LeadingDecimal(notice.text)));
    notice.row = unsigned(row);
    notice.column = unsigned(column);
    notice.gridId = m_gridId;
    SendToNotify(RegisteredMessage::GridField, 0, 0, std::make_unique<GridCellNoticeRecord>(notice));
}

// Empty hook for derived grids. It runs from OnModifyCell during typing and again from commitData,
// so an override must cope with several calls for one edit.
void CDerivedGridWnd::OnCellChanged(int, int) { }

bool CDerivedGridWnd::event(QEvent* event)
{
    return m_messages.Dispatch(event) || QTableView::event(event);
}

bool CDerivedGridWnd::eventFilter(QObject* watched, QEvent* event)
{
    const bool header = watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport();
    if (header && event->type() == QEvent::MouseButtonPress)
        m_tracking = false;
    // A release with the flag set ends a drag and sends one GridEndTracking. A plain click on a
    // header resizes nothing and sends none.
    if (header && event->type() == QEvent::MouseButtonRelease && m_tracking) {
        m_tracking = false;
        SyncLayoutFromCore();
        SendToNotify(RegisteredMessage::GridEndTracking, m_gridId, 0);
    }
    return QTableView::eventFilter(watched, event);
}

void CDerivedGridWnd::keyPressEvent(QKeyEvent* event)
{
    QWidget* grabber = QWidget::mouseGrabber();
    // While the grid or its viewport holds the mouse, keys are swallowed, so the current cell
    // cannot move during a drag. Escape gives the mouse back.
    if (grabber == this || grabber == viewport()) {
        if (event->key() == Qt::Key_Escape)
            grabber->releaseMouse();
        event->accept();
        return;
    }
    // The view copies the current cell's value; a password cell shows only
    // one "*" per character, and its value stays off the clipboard.
    if (event->matches(QKeySequence::Copy)
        && currentIndex().data(GridTableModel::ControlRole).toInt() == kPasswordEdit) {
        event->accept();
        return;
    }
    // The command is queued, so the base class handles the key before it runs. While an editor is
    // open this branch is skipped and closeEditor posts the command.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        PostEnterCommand();
        QTableView::keyPressEvent(event);
        return;
    }
    QTableView::keyPressEvent(event);
}

void CDerivedGridWnd::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Qt's delegates close with this hint when Enter ends an edit. Escape closes with
    // RevertModelCache, which posts nothing here.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        PostEnterCommand();
}

// Handles the two moves that Tab and Shift+Tab make and leaves the others to the view. The search
// runs in grid numbers and asks canTake about a cell, which turns down hidden rows and columns and
// cells without an index. The result is a point again, so y is the row and x the column.
QModelIndex CDerivedGridWnd::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action != MoveNext && action != MovePrevious)
        return QTableView::moveCursor(action, modifiers);
    const auto canTake = [this](int row, int column) {
        return !isColumnHidden(column - 1) && !isRowHidden(row - 1) && m_model->CellIndex(row, column).isValid();
    };
    const QPoint current = CurrentCell();
    const QPoint next = action == MoveNext ? NextTabCell(current, GetRowCount(), GetColCount(), canTake)
                                           : PreviousTabCell(current, GetRowCount(), GetColCount(), canTake);
    return m_model->CellIndex(next.y(), next.x());
}

void CDerivedGridWnd::MoveToNextCell()
{
    const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

void CDerivedGridWnd::CommitCurrentEdit()
{
    const QModelIndex current = currentIndex();
    if (state() != EditingState || !current.isValid())
        return;
    // Leaving the cell commits its editor; the cell is current again after.
    setCurrentIndex(QModelIndex());
    // Coming back makes currentChanged post a MoveCell message, although the user has not moved.
    setCurrentIndex(current);
}

void CDerivedGridWnd::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Clearing the current cell, as CommitCurrentEdit does for a moment, is not reported.
    if (current.isValid())
        PostToParent(RegisteredMessage::MoveCell,
            PackRowColumn(GridTableModel::GridRow(current), GridTableModel::GridColumn(current)), m_serial);
    QTableView::currentChanged(current, previous);
    viewport()->update();
}

void CDerivedGridWnd::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    PostToParent(RegisteredMessage::DspSelection, 0, 0);
    QTableView::selectionChanged(selected, deselected);
}

void CDerivedGridWnd::mousePressEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid())
        PostToParent(RegisteredMessage::GridOutside, 0, 0);
    QTableView::mousePressEvent(event);
}

void CDerivedGridWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    PostToParent(RegisteredMessage::DoubleClick, 0, 0);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The double click has been posted by now, whether it hit a cell or not. With the row dialog
    // switched on, the view does not see the event, so no cell editor opens.
    if (!m_rowDialog || !index.isValid()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    OpenRowDialog(GridTableModel::GridRow(index));
}

void CDerivedGridWnd::OpenRowDialog(int row)
{
    // Row numbers start at 1 and there is one definition for each row up to GetFieldCount, so
    // header row 0 and rows beyond the definitions open no dialog.
    if (row < 1 || unsigned(row) > GetFieldCount())
        return;
    CRowFieldDlg dialog(*this, unsigned(row));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<scripts::CInputField> fields = dialog.GetFields();
    // With the service present, the accepted fields go to LoadDefinitions together with the grid.
    // Without it they are just stored, and the cells stay as they are.
    if (m_services.inputFieldRows != nullptr)
        m_services.inputFieldRows->LoadDefinitions(*this, fields);
    else
        SetInputFields(fields);
}

bool CDerivedGridWnd::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    const int row = GridTableModel::GridRow(index);
    const int column = GridTableModel::GridColumn(index);
    if (QWidget* editor = indexWidget(index)) {
        // textEdited reports typing but not setText, so text put in by the program does not count
        // as a change. The cell is captured as plain numbers and stays the one the editor was
        // opened for.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textEdited, this, [this, row, column] { OnModifyCell(row, column); });
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            connect(combo, &QComboBox::currentTextChanged, this, [this, row, column] { OnModifyCell(row, column); });
    }
    return true;
}

void CDerivedGridWnd::commitData(QWidget* editor)
{
    // Looked up before the base class commits, while editor and current cell can still be matched.
    // An editor that does not belong to the current cell is committed without a notice and without
    // OnCellChanged.
    const QModelIndex edited = indexWidget(currentIndex()) == editor ? currentIndex() : QModelIndex();
    QTableView::commitData(editor);
    if (!edited.isValid())
        return;
    const int row = GridTableModel::GridRow(edited);
    const int column = GridTableModel::GridColumn(edited);
    SendToNotify(RegisteredMessage::GridEndEditing, m_gridId, PackRowColumn(row, column));
    OnCellChanged(row, column);
}

void CDerivedGridWnd::SetGridLineColour(std::uint32_t colour)
{
    m_gridLineColour = colour;
    // The style is created on the first call, which the constructor makes. Later calls change its
    // colour and repaint, and the cast below relies on this being the object stored.
    if (m_lineStyle == nullptr) {
        auto* style = new GridLineStyle;
        m_lineStyle = style;
        setStyle(m_lineStyle);
    }
    static_cast<GridLineStyle*>(m_lineStyle)->colour = ui::FromColorRef(colour).rgb();
    viewport()->update();
}

void CDerivedGridWnd::ApplyAppearance(bool custom, bool bands, bool gridLines, bool fillBackground,
    std::uint32_t background, std::uint32_t gridLineColour, std::uint32_t textColour, int extraHeight,
    unsigned rowsPerBand, const LOGFONT* font)
{
    GridAppearance appearance;
    appearance.custom = custom;
    appearance.bands = bands;
    appearance.gridLines = gridLines;
    appearance.fillBackground = fillBackground;
    appearance.background = background;
    appearance.gridLineColour = gridLineColour;
    appearance.textColour = textColour;
    appearance.extraHeight = extraHeight;
    appearance.rowsPerBand = rowsPerBand;
    // A null font leaves the appearance without one of its own.
    if (font != nullptr)
        appearance.font = *font;
    ApplyAppearance(appearance);
}

void CDerivedGridWnd::ApplyAppearance(const GridAppearance& appearance)
{
    // Anything not marked custom is replaced by the standard look in the same font, and the call
    // starts over. Standard has to return an appearance marked custom, or this would not end.
    if (!appearance.custom) {
        ApplyAppearance(GridAppearance::Standard(appearance.font));
        return;
    }
    const std::uint32_t window = SysColorRef(syscolors::Window);
    setUpdatesEnabled(false);
    // The headers in row 0 get vertical centring and nothing else. The data columns also get the
    // colours and the font, set as a data style for the whole column range.
    m_model->Change([&](GridCore& core) {
        GridStyle centred;
        centred.vertical = VAlign::Centre;
        for (int column = 1; column <= core.ColCount(); ++column)
            core.SetStyle(0, column, centred);
        GridStyle data = centred;
        data.interior = appearance.background;
        data.textColour = appearance.textColour;
        data.font = appearance.font;
        core.SetDataStyle(1, core.ColCount(), data);
    });
    m_model->SetBanding(appearance.bands, BandColour(appearance.background, window), appearance.rowsPerBand);
    QPalette palette = viewport()->palette();
    palette.setColor(
        QPalette::Base, ui::FromColorRef(appearance.fillBackground ? window : SysColorRef(syscolors::BtnFace)));
    viewport()->setPalette(palette);
    setShowGrid(appearance.gridLines);
    SetGridLineColour(appearance.gridLineColour);
    // Measuring comes last because both steps depend on the font set above. ResizeRows restores
    // the update state it found, so painting stays off until FitRowHeights is done as well.
    ResizeRows(true);
    FitRowHeights(appearance.extraHeight);
    setUpdatesEnabled(true);
    viewport()->update();
}

// Gives a row the height of its tallest font plus a margin of 4 plus the extra: fonts 13 and 16
// high with an extra of 2 make 16 + 4 + 2 = 22. The header row takes its size hint plus 4.
void CDerivedGridWnd::FitRowHeights(int extra)
{
    const GridCore& core = m_model->Core();
    const int rows = core.RowCount();
    const int columns = core.ColCount();
    // One element more than there are rows, so that grid row numbers can be used as indexes;
    // element 0 stays unused.
    std::vector<int> heights(std::size_t(rows) + 1, 0);
    QHash<QString, int> lineHeights;
    constexpr int kMargin = 4;
    for (int column = 1; column <= columns; ++column) {
        for (int row = 1; row <= rows; ++row) {
            const GridStyle style = m_model->CellStyle(row, column);
            // Font heights are remembered by the font's numbers and face name, so a font is
            // measured once and not for each cell. Cells without a font share the empty key.
            const QString key = style.font ? style.font->NumbersText() + style.font->lfFaceName : QString();
            auto it = lineHeights.constFind(key);
            if (it == lineHeights.cend())
                it = lineHeights.insert(key, QFontMetrics(m_model->CellFont(style)).height());
            heights[std::size_t(row)] = std::max(heights[std::size_t(row)], *it + kMargin);
        }
    }
    horizontalHeader()->setMinimumHeight(0);
    const int header = horizontalHeader()->sizeHint().height() + 4;
    horizontalHeader()->setFixedHeight(header);
    m_model->Change([&](GridCore& grid) {
        grid.SetRowHeight(0, header);
        for (int row = 1; row <= rows; ++row)
            grid.SetRowHeight(row, heights[std::size_t(row)] + extra);
    });
    // The core has the heights by now, but the view keeps its own, with grid row 1 as its section
    // 0.
    for (int row = 1; row <= rows; ++row)
        setRowHeight(row - 1, heights[std::size_t(row)] + extra);
}

// Fits the columns, not the rows: shows them, sizes them to their contents and records the widths
// in the core. With the flag set, the row header is pinned to its size hint as well.
void CDerivedGridWnd::ResizeRows(bool includeRowHeaders)
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    m_model->BeginTransaction(QStringLiteral("Resize"));
    const int columns = GetColCount();
    // A hidden section reports width 0, and that would be stored in the core below.
    for (int column = 1; column <= columns; ++column)
        setColumnHidden(column - 1, false);
    resizeColumnsToContents();
    if (includeRowHeaders)
        verticalHeader()->setFixedWidth(verticalHeader()->sizeHint().width());
    m_model->Change([&](GridCore& core) {
        core.HideCols(1, columns, false);
        core.SetColWidth(0, RowHeaderWidth());
        for (int column = 1; column <= columns; ++column)
            core.SetColWidth(column, columnWidth(column - 1));
    });
    setUpdatesEnabled(updates);
    m_model->EndTransaction();
    viewport()->update();
}

int CDerivedGridWnd::RowHeaderWidth() const
{
    if (verticalHeader()->isHidden())
        return 0;
    // Once setFixedWidth has made both limits equal, the clamp returns just that pinned width.
    return std::clamp(
        verticalHeader()->sizeHint().width(), verticalHeader()->minimumWidth(), verticalHeader()->maximumWidth());
}

// The space inside the frame that the row header and the columns share: contents 400 wide with a
// visible scroll bar of 17 leave 382.
int CDerivedGridWnd::AvailableWidth() const
{
    const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    return contentsRect().width() - scrollBar - 1;
}

void CDerivedGridWnd::ResizeAllRows(bool includeRowHeaders)
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    m_model->BeginTransaction(QStringLiteral("Resize"));
    // Runs inside the transaction opened above and opens one of its own. Its widths, taken from
    // the contents, are the starting point for the fitting below.
    ResizeRows(includeRowHeaders);
    const int columns = GetColCount();
    // The row header goes first, so an index into this list is also a grid column number. Its own
    // fitted width is not applied.
    QList<int> widths { RowHeaderWidth() };
    for (int column = 1; column <= columns; ++column)
        widths.append(columnWidth(column - 1));
    const QList<int> fitted = BestFitWidths(widths, AvailableWidth());
    for (int column = 1; column <= columns; ++column)
        setColumnWidth(column - 1, fitted[column]);
    m_model->Change([&](GridCore& core) {
        for (int column = 1; column <= columns; ++column)
            core.SetColWidth(column, fitted[column]);
    });
    setUpdatesEnabled(updates);
    m_model->EndTransaction();
    viewport()->update();
}

// Copies in one direction, from the core to the view, and columns alone. Changing a width emits
// sectionResized and so sets m_tracking, which the next press in a header clears.
void CDerivedGridWnd::SyncLayoutFromCore()
{
    const GridCore& core = m_model->Core();
    for (int column = 1; column <= core.ColCount(); ++column) {
        setColumnHidden(column - 1, core.IsColHidden(column));
        setColumnWidth(column - 1, core.ColWidth(column));
    }
}

void CDerivedGridWnd::ReplaceLegacyFont(const FontInstalled& installed)
{
    const QString successor = QStringLiteral("Microsoft Sans Serif");
    if (!installed(successor))
        return;
    m_model->Change([&](GridCore& core) {
        for (int row = 1; row <= core.RowCount(); ++row)
            for (int column = 1; column <= core.ColCount(); ++column) {
                // The composed style includes what the cell inherits, so a font that comes from a
                // column is found too. The replacement is then stored on the cell itself, with the
                // face name changed and the rest of the font kept.
                const GridStyle style = core.Composed(row, column);
                if (!style.font
                    || style.font->lfFaceName.compare(QLatin1String("ms sans serif"), Qt::CaseInsensitive) != 0)
                    continue;
                GridStyle replaced;
                replaced.font = *style.font;
                replaced.font->SetFaceName(successor);
                const ReadOnlyLift lift(core);
                core.SetStyle(row, column, replaced);
            }
    });
}

void CDerivedGridWnd::AddRows()
{
    ui::CAddRowsDlg dialog(this, 1, 99, 1);
    if (dialog.exec() != QDialog::Accepted || dialog.GetCount() < 1)
        return;
    // A locked grid takes new rows all the same: the lock is remembered, lifted for the insertion
    // and put back afterwards.
    const bool locked = m_model->Core().IsReadOnly();
    m_model->SetReadOnly(false);
    setUpdatesEnabled(false);
    m_model->BeginTransaction(QStringLiteral("Resize"));
    // At the top means row 1, right below the header. At the end, a grid with 5 rows gets its new
    // ones from row 6 on.
    m_model->InsertRows(dialog.IsAtTop() ? 1 : GetRowCount() + 1, dialog.GetCount());
    setUpdatesEnabled(true);
    m_model->EndTransaction();
    m_model->SetReadOnly(locked);
    viewport()->update();
}

// Counts rows selected across their whole width, since selectedRows leaves out rows with single
// cells selected. The answer is 0 while the edit commands are switched off.
unsigned CDerivedGridWnd::GetSelectedRowCount() const
{
    if (!m_editCommands || selectionModel() == nullptr)
        return 0;
    return unsigned(selectionModel()->selectedRows().size());
}

// Any answer but Yes returns false with nothing changed. After a Yes the result is true, even if
// no whole row was selected.
bool CDerivedGridWnd::DeleteSelectedRows()
{
    BoxButtons buttons;
    buttons.icon = BoxButtons::Icon::Question;
    if (m_services.boxes.ask(QStringLiteral("Delete"), QStringLiteral("Really delete the selected entries ?"), buttons)
        != BoxAnswer::Yes)
        return false;
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(GridTableModel::GridRow(index));
    // Highest row first: taking out row 5 leaves row 2 where it is, while the other order would
    // shift the rows still to be removed.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const bool locked = m_model->Core().IsReadOnly();
    m_model->SetReadOnly(false);
    setUpdatesEnabled(false);
    m_model->BeginTransaction(QStringLiteral("DelRows"));
    for (const int row : rows)
        m_model->RemoveRows(row, row);
    m_model->SetReadOnly(locked);
    setUpdatesEnabled(true);
    m_model->EndTransaction();
    viewport()->update();
    return true;
}

void CDerivedGridWnd::SetInputFields(const std::vector<scripts::CInputField>& fields)
{
    // The caller may hand in the very vector stored here, and then there is nothing to copy.
    if (m_fields && &fields == &*m_fields)
        return;
    m_fields = fields;
}

// Both arguments are indexes from 0 into the field list. Unlike the other functions that edit the
// list, this one also reloads the definitions through the service, if there is one.
void CDerivedGridWnd::CopyInputField(unsigned from, unsigned to)
{
    if (!m_fields || from >= m_fields->size() || to >= m_fields->size())
        return;
    (*m_fields)[to] = (*m_fields)[from];
    if (m_services.inputFieldRows != nullptr)
        m_services.inputFieldRows->LoadDefinitions(*this, *m_fields);
}

void CDerivedGridWnd::InsertInputFields(unsigned position, unsigned count)
{
    if (!m_fields)
        return;
    // A position beyond the end appends: with 3 fields, position 9 becomes 3. The new fields are
    // default-constructed.
    position = std::min<unsigned>(position, unsigned(m_fields->size()));
    m_fields->insert(m_fields->begin() + position, count, scripts::CInputField());
}

// Like the two functions below, this ignores an index outside the list and a grid without fields,
// and it leaves the displayed rows untouched.
void CDerivedGridWnd::RemoveInputField(unsigned index)
{
    if (m_fields && index < m_fields->size())
        m_fields->erase(m_fields->begin() + index);
}

void CDerivedGridWnd::SwapInputFields(unsigned a, unsigned b)
{
    if (m_fields && a < m_fields->size() && b < m_fields->size())
        std::swap((*m_fields)[a], (*m_fields)[b]);
}

void CDerivedGridWnd::SetFieldCode(unsigned index, const QString& code)
{
    if (m_fields && index < m_fields->size())
        (*m_fields)[index].SetCode(code);
}

} // namespace tw::grid

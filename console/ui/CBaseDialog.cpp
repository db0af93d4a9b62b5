/*
 * Runs a dialog's life around its first showing. The constructor wires timers, corner commands and
 * the message map; the first setVisible(true) calls OnInitDialog, which captures the layout before
 * it restores the saved geometry. From then on a size change goes through resizeEvent to OnSize,
 * which places the controls from their captured rectangles, and both moves and size changes
 * restart a timer that saves the geometry. Flags tell the dialog's own placements from the user's
 * moves, so that only the latter forget the remembered corner. Toolbars and the menu bar are
 * stacked at the top and push the controls down by one shared offset.
 */
#include "console/ui/CBaseDialog.h"

#include "console/base/SettingsStore.h"
#include "console/ui/BusyState.h"
#include "console/ui/CFlatToolBar.h"
#include "console/ui/ScreenFit.h"

#include "console/core/TitleKey.h"
#include "console/messages/MessageRegistry.h"
#include "platform/syscolors/SysColors.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QToolBar>

namespace tw::ui {
namespace {

// The first popup of the corner menu, with the commands' prompts.
MenuPopupResource cornerMenu()
{
    return { QString(),
        { { CBaseDialog::ID_POSITION_TOPLEFT, QStringLiteral("&Top Left"),
              QStringLiteral("Position top left\nTop Left") },
            { CBaseDialog::ID_POSITION_TOPRIGHT, QStringLiteral("Top &Right"),
                QStringLiteral("Position top right\nTop Right") },
            { CBaseDialog::ID_POSITION_BOTTOMLEFT, QStringLiteral("Bottom &Left"),
                QStringLiteral("Position bottom left\nBottom Left") },
            { CBaseDialog::ID_POSITION_BOTTOMRIGHT, QStringLiteral("&Bottom Right"),
                QStringLiteral("Position bottom right\nBottom Right") } } };
}

// The rectangle a saved place must overlap: the window the dialog shows over
// (its parent's top-level window, the main window), or the screen when it has
// no parent.
QRect mainWindowRect(const QWidget* parent)
{
    if (parent != nullptr)
        return parent->window()->geometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

int barHeight(QWidget* bar)
{
    if (auto* toolBar = qobject_cast<CFlatToolBar*>(bar))
        return toolBar->CalcFixedLayout(true, true).height();
    return bar->sizeHint().height();
}

} // namespace

CBaseDialog::CBaseDialog(quint32 templateId, QWidget* parent, SettingsStore* localStore)
    : QDialog(parent)
    , m_commands(this)
    , m_localStore(localStore)
    , m_nTemplateId(templateId)
    , m_pOwnerWnd(parent)
{
    m_commandTimer.setInterval(kCommandUpdateMs);
    connect(&m_commandTimer, &QTimer::timeout, this, &CBaseDialog::UpdateCommandUI);
    // Each move or size change starts this timer anew, so a steady drag writes the settings once,
    // after it comes to rest, not at every step.
    m_geometryTimer.setInterval(kGeometrySaveMs);
    m_geometryTimer.setSingleShot(true);
    connect(&m_geometryTimer, &QTimer::timeout, this, [this] { LoadSaveGeometry(false); });
    m_commands.OnCommand(ID_POSITION_TOPLEFT, this, [this] { OnCornerCommand(1); });
    m_commands.OnCommand(ID_POSITION_TOPRIGHT, this, [this] { OnCornerCommand(2); });
    m_commands.OnCommand(ID_POSITION_BOTTOMLEFT, this, [this] { OnCornerCommand(3); });
    m_commands.OnCommand(ID_POSITION_BOTTOMRIGHT, this, [this] { OnCornerCommand(4); });
    m_messages.On(shell::RegisteredMessage::NewPosn, &CBaseDialog::OnNewPosn);
}

CBaseDialog::~CBaseDialog()
{
    // Token 0 means OnInitDialog took no suspension, because the dialog was never shown or keeps
    // the busy state. Popping by token leaves the suspensions of other open dialogs alone.
    if (m_busySuspension != 0)
        CBusyState::Pop(m_busySuspension);
}

void CBaseDialog::SetControlId(QWidget* control, int id)
{
    control->setObjectName(QString::number(id));
}

int CBaseDialog::ControlId(const QWidget* control)
{
    return control->objectName().toInt();
}

QWidget* CBaseDialog::GetDlgItem(int id) const
{
    return id != 0 ? findChild<QWidget*>(QString::number(id)) : nullptr;
}

void CBaseDialog::SetResizeTable(const ResizeEntry* entries, int count)
{
    m_resizeTable.SetEntries(entries, count);
}

void CBaseDialog::SetResizeTableFlags(const ResizeEntry* entries, int count)
{
    m_resizeTable.SetEntriesFlags(entries, count);
}

void CBaseDialog::SetGeometryKeyName(const QString& name)
{
    m_nGeometryKey = TitleKey(name);
}

void CBaseDialog::SetMinTrackHeight(int height)
{
    m_cyMinTrack = height;
    ApplyMinimumSize();
}

void CBaseDialog::SetMinTrackWidth(int width)
{
    m_cxMinTrack = width;
    ApplyMinimumSize();
}

void CBaseDialog::ApplyMinimumSize()
{
    if (m_bLayoutCaptured)
        setMinimumSize(m_cxMinTrack, m_cyMinTrack);
}

void CBaseDialog::setVisible(bool visible)
{
    if (visible && !m_bInitialised) {
        // Set before the call, so that an override of OnInitDialog that shows the dialog does not
        // run the set-up twice.
        m_bInitialised = true;
        m_bInitialising = true;
        OnInitDialog();
        m_bInitialising = false;
    }
    // Showing places the window (centred over its owner when it has no
    // place of its own): that is no move of the user's.
    m_bShowing = visible && !isVisible();
    QDialog::setVisible(visible);
    m_bShowing = false;
}

void CBaseDialog::OnInitDialog()
{
    // The dialog shows the normal cursor even when opened while the console is busy.
    // Its own suspension: a dialog that stays open may go before dialogs
    // opened after it.
    if (!m_bKeepBusyState)
        m_busySuspension = CBusyState::Push();
    // Qt sets WA_Resized on an explicit resize, SetTemplateSize included, so a size the creator
    // chose is kept.
    if (layout() != nullptr && !testAttribute(Qt::WA_Resized))
        adjustSize();
    ActivateToolTips(m_bToolTipsActive);
    CaptureLayout();
    CaptureControlRects(true);
    // The controls already fit this size; noting it keeps the first resizeEvent from applying the
    // table again.
    m_laidOutSize = size();
    if (m_bResizable && !m_bNoSizeGrip) {
        m_sizeGrip = new QSizeGrip(this);
        PlaceSizeGrip();
        m_sizeGrip->show();
    }
    if (!m_bResizable)
        setFixedSize(size());
    if (m_bRestoreGeometry)
        LoadSaveGeometry(true);
}

void CBaseDialog::CaptureLayout()
{
    // Only the first capture sets the initial and minimum size. Later calls, as from LoadToolbar,
    // renew the top offset but keep the minimum, including one set by SetMinTrackHeight or
    // SetMinTrackWidth in between.
    if (m_initialSize.isEmpty()) {
        m_initialSize = size();
        m_cxMinTrack = m_initialSize.width();
        m_cyMinTrack = m_initialSize.height();
    }
    // The window frame lies outside the dialog's geometry, so only the bars
    // are left of what sits above the controls.
    m_cyTopNonClient = -m_cyToolBarOffset;
    m_bLayoutCaptured = true;
    ApplyMinimumSize();
}

void CBaseDialog::CaptureControlRects(bool refreshReference)
{
    if (refreshReference)
        m_referenceSize = size();
    m_resizeTable.Capture([this](int id) -> std::optional<std::pair<QRect, QSize>> {
        const QWidget* control = GetDlgItem(id);
        if (control == nullptr)
            return std::nullopt;
        // The second value is what the control's frame takes from its size: a 100 x 20 control
        // with a 2-pixel frame gives 4 x 4.
        return std::make_pair(control->geometry(), control->size() - control->contentsRect().size());
    });
}

void CBaseDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A size the dialog has already laid out itself is skipped; LoadToolbar relies on this when it
    // grows the dialog.
    if (size() != m_laidOutSize)
        OnSize();
    PlaceSizeGrip();
}

void CBaseDialog::OnSize()
{
    if (!m_bLayoutCaptured)
        return;
    m_laidOutSize = size();
    RepositionBars(false);
    // The change is measured from the reference size, not from the last size, so repeated resizing
    // adds up no rounding errors and returning to an earlier size gives the earlier places.
    const QSize delta = ResizeTable::Delta(size(), m_referenceSize, m_cyTopNonClient);
    for (const ResizeItem& item : m_resizeTable.items()) {
        QWidget* control = GetDlgItem(item.entry.controlId);
        if (control == nullptr)
            continue;
        const ResizePlacement placement = ResizeTable::Place(item, delta, m_cyTopNonClient, m_resizeFractions);
        if (placement.size)
            control->resize(*placement.size);
        if (placement.position)
            control->move(*placement.position);
    }
    update();
    RestartGeometryTimer();
}

void CBaseDialog::PlaceSizeGrip()
{
    if (m_sizeGrip == nullptr)
        return;
    const QSize grip(
        tw::syscolors::systemMetric(tw::syscolors::CxHScroll), tw::syscolors::systemMetric(tw::syscolors::CyVScroll));
    m_sizeGrip->setGeometry(QRect(QPoint(width() - grip.width(), height() - grip.height()), grip));
    m_sizeGrip->raise();
}

void CBaseDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (!m_bShowing && event->pos() != event->oldPos())
        OnMove();
}

void CBaseDialog::OnMove()
{
    // The user's move breaks the tie to the corner. A move event that arrives late from the
    // dialog's own placement is recognised by its position, m_placedAt, and before the geometry is
    // loaded no corner is forgotten.
    if (m_bGeometryLoaded && !m_bPositioning && pos() != m_placedAt)
        m_nCorner = kNoCorner;
    RestartGeometryTimer();
}

void CBaseDialog::RestartGeometryTimer()
{
    if (m_bSaveGeometry && m_localStore != nullptr)
        m_geometryTimer.start();
}

void CBaseDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !m_bCornerMenu) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    QMenu* menu = m_commands.BuildMenu(cornerMenu(), this);
    menu->exec(QCursor::pos());
    delete menu;
}

void CBaseDialog::OnCornerCommand(int corner)
{
    SetDefaultPosition(corner, true);
    if (m_bRememberCorner)
        m_nCorner = corner;
}

bool CBaseDialog::event(QEvent* event)
{
    return m_messages.Dispatch(event) || QDialog::event(event);
}

void CBaseDialog::OnNewPosn(qint64, qint64)
{
    if (m_bRememberCorner && m_nCorner != kNoCorner)
        SetDefaultPosition(m_nCorner, true);
}

void CBaseDialog::SetDefaultPosition(int corner, bool force)
{
    if ((!force && m_bGeometryRestored) || m_pOwnerWnd.isNull() || m_pOwnerWnd->window()->isMinimized())
        return;
    // The frame's size counts, so that the title bar and borders stay inside the owner's edge.
    // With an owner at (100, 100) of 800 x 600 and a frame of 300 x 200, corner 4 gives (100 + 800
    // - 300, 100 + 600 - 200) = (600, 500).
    const QSize w = frameGeometry().size();
    const QRect p(m_pOwnerWnd->mapToGlobal(QPoint(0, 0)), m_pOwnerWnd->size());
    QPoint at;
    switch (corner) {
    case 0:
        at = p.center() - QPoint(w.width() / 2, w.height() / 2);
        break;
    case 1:
        // Corner places are held at 0 or more on both axes; the centred place is not.
        at = QPoint(std::max(p.left(), 0), std::max(p.top(), 0));
        break;
    case 2:
        at = QPoint(std::max(p.left() + p.width() - w.width(), 0), std::max(p.top(), 0));
        break;
    case 3:
        at = QPoint(std::max(p.left(), 0), std::max(p.top() + p.height() - w.height(), 0));
        break;
    case 4:
        at = QPoint(std::max(p.left() + p.width() - w.width(), 0), std::max(p.top() + p.height() - w.height(), 0));
        break;
    default:
        return;
    }
    // move can deliver a moveEvent at once; the flag keeps OnMove from taking it for the user's
    // and dropping the corner.
    m_bPositioning = true;
    move(at);
    if (corner != 0) {
        // During OnInitDialog the caller, setVisible, is about to show the dialog, so showing is
        // left to it.
        if (!m_bInitialising)
            show();
        raise();
    }
    m_placedAt = pos();
    m_bPositioning = false;
}

QString CBaseDialog::GeometryKey() const
{
    // Template 242 with key 0 gives "Window Geometry 000000F2 00000000"; with key 0xFFFFFFFF the
    // second number is left out.
    if (m_nGeometryKey == 0xFFFFFFFFu)
        return QString::asprintf("Window Geometry %08X", m_nTemplateId);
    return QString::asprintf("Window Geometry %08X %08X", m_nTemplateId, m_nGeometryKey);
}

void CBaseDialog::LoadSaveGeometry(bool load)
{
    if (!m_bSaveGeometry || m_localStore == nullptr)
        return;
    const QString key = GeometryKey();
    if (!load) {
        // Nothing is saved until a load has run, so the place a dialog has while it is set up
        // cannot replace the record. A dialog that disables the automatic restore starts saving
        // only after RestoreGeometry.
        if (!m_bGeometryLoaded)
            return;
        // A maximised or minimised dialog keeps the place it will return to.
        const QRect r = isMaximized() || isMinimized() ? normalGeometry() : geometry();
        // Right and bottom are stored one past the last pixel: left 100 and width 400 give 500,
        // and loading gets 500 - 100 = 400 back. QRect::right() would give 499.
        m_localStore->SetIntArray(
            key, { r.left(), r.left() + r.width(), r.top(), r.top() + r.height(), isMaximized() ? 1 : 0, m_nCorner });
        return;
    }
    const QList<qint32> record = m_localStore->GetIntArray(key);
    if (record.size() == 6) {
        QRect r = geometry();
        int left = r.left();
        int right = r.left() + r.width();
        int top = r.top();
        int bottom = r.top() + r.height();
        // In a record, -1 stands for an edge not given; the dialog's present edge is used.
        if (record[0] != -1)
            left = record[0];
        if (record[1] != -1)
            right = record[1];
        if (record[2] != -1)
            top = record[2];
        if (record[3] != -1)
            bottom = record[3];
        if (right > left && bottom > top) {
            m_bGeometryRestored = true;
            const QRect saved(left, top, right - left, bottom - top);
            const QRect overlap = saved.intersected(mainWindowRect(parentWidget()));
            // With a main window 1000 wide at 0, a saved left of 990 overlaps by 10 pixels at most
            // and is not applied.
            if (overlap.width() >= 20 && overlap.height() >= 20) {
                // A place over a screen's edge (a monitor beside it unplugged)
                // or a size kept from a larger screen comes back on the screen.
                const QPoint at(std::max(left, 0), std::max(top, 0));
                const QRect placed = FitOnScreen(QRect(at, m_bResizable ? saved.size() : size()));
                m_placedAt = placed.topLeft();
                setGeometry(placed);
                // Hidden dialogs are resized without an event; lay out now.
                if (size() != m_laidOutSize)
                    OnSize();
                raise();
            }
        }
        // The maximised flag is not applied: a dialog never opens maximised.
        m_nCorner = record[5];
    }
    m_bGeometryLoaded = true;
}

CFlatToolBar* CBaseDialog::GetToolBar() const
{
    return m_wndToolBar;
}

QMenuBar* CBaseDialog::GetMenuBar() const
{
    return m_menuBar;
}

void CBaseDialog::AddTopBar(QWidget* bar)
{
    m_topBars.append(bar);
}

void CBaseDialog::SetMenuBar(QMenuBar* menuBar)
{
    m_menuBar = menuBar;
    m_topBars.prepend(menuBar);
    // Only menus already in the bar are connected, so the bar must be filled before it is passed
    // in.
    for (QMenu* menu : menuBar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        connect(menu, &QMenu::aboutToShow, this, &CBaseDialog::UpdateMenuCommandUI);
}

QRect CBaseDialog::RepositionBars(bool query)
{
    int top = 0;
    for (const QPointer<QWidget>& bar : std::as_const(m_topBars)) {
        // A deleted bar leaves a null pointer in the list. isVisibleTo, unlike isVisible, can be
        // true for a bar of a dialog that is not yet shown.
        if (bar.isNull() || !bar->isVisibleTo(this))
            continue;
        const int height = barHeight(bar);
        if (!query)
            bar->setGeometry(0, top, width(), height);
        top += height;
    }
    return QRect(0, top, width(), std::max(height() - top, 0));
}

int CBaseDialog::ComputeToolBarOffset()
{
    // Bars 22 and 28 high leave the area starting at 50, so the offset is 50 - 0 + 4 = 54.
    return RepositionBars(true).top() - rect().top() + 4;
}

void CBaseDialog::PlaceBelowBars(int controlId)
{
    RepositionBars(false);
    m_cyToolBarOffset = ComputeToolBarOffset();
    QWidget* control = GetDlgItem(controlId);
    if (control == nullptr || !m_resizeTable.contains(controlId))
        return;
    control->move(control->pos() + QPoint(0, m_cyToolBarOffset));
    // The order matters: CaptureLayout turns the new offset into m_cyTopNonClient, which OnSize
    // then uses to place the controls.
    CaptureLayout();
    OnSize();
}

bool CBaseDialog::CreateToolbar(const ToolbarResource& toolbar, quint32 extraBarStyle, bool menuBarBorder)
{
    auto* bar = new CFlatToolBar(this);
    // Loaded before the old toolbar goes, so a failed load leaves that one in place.
    if (!bar->LoadToolBar(toolbar, m_commands)) {
        delete bar;
        return false;
    }
    delete m_wndToolBar;
    m_wndToolBar = bar;
    std::uint32_t style = (bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) & ~CBRS_BORDER_ANY;
    if (menuBarBorder && !m_menuBar.isNull())
        style |= CBRS_BORDER_TOP;
    style |= extraBarStyle;
    bar->SetGripperStyle(0);
    bar->SetBarStyle(style);
    // RepositionBars skips hidden bars, and Qt creates a child of a visible dialog hidden, so the
    // bar is shown first.
    bar->show();
    AddTopBar(bar);
    RepositionBars(false);
    m_cyToolBarOffset = ComputeToolBarOffset();
    return true;
}

bool CBaseDialog::LoadToolbar(const ToolbarResource& toolbar, QWidget* placeholder, bool shrinkPlaceholder)
{
    if (!CreateToolbar(toolbar, 0, true))
        return false;
    if (placeholder != nullptr)
        placeholder->move(placeholder->pos() + QPoint(0, m_cyToolBarOffset));
    if (shrinkPlaceholder) {
        // The table's rectangles stay: every control is placed the offset
        // lower, and a placeholder that takes the height change loses it.
        CaptureLayout();
        OnSize();
    } else {
        // Here the moved rectangles become the table's new starting point, measured from the
        // present size.
        CaptureControlRects(true);
    }
    StartCommandUpdates();
    return true;
}

bool CBaseDialog::LoadToolbar(const ToolbarResource& toolbar, quint32 extraBarStyle)
{
    if (!CreateToolbar(toolbar, extraBarStyle, false))
        return false;
    // The controls keep their places below the bars; the dialog grows.
    m_laidOutSize = size() + QSize(0, m_cyToolBarOffset);
    // m_laidOutSize already holds the new size, so this resize does not run the table. With an
    // offset of 32, a 300 x 200 dialog becomes 300 x 232, and the loop below moves the controls by
    // the same 32.
    if (m_bResizable)
        resize(m_laidOutSize);
    else
        setFixedSize(m_laidOutSize);
    // Only direct children move; nested controls go with their parents. The bars and the size grip
    // are placed by their own code.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!m_topBars.contains(child) && child != m_sizeGrip)
            child->move(child->pos() + QPoint(0, m_cyToolBarOffset));
    }
    PlaceSizeGrip();
    StartCommandUpdates();
    CaptureLayout();
    return true;
}

void CBaseDialog::StartCommandUpdates()
{
    UpdateCommandUI();
    m_commandTimer.start();
}

void CBaseDialog::UpdateCommandUI()
{
    if (!m_wndToolBar.isNull())
        m_commands.UpdateCommandUI(m_wndToolBar->Actions(), true);
    UpdateMenuCommandUI();
}

void CBaseDialog::UpdateMenuCommandUI()
{
    if (m_menuBar.isNull())
        return;
    for (QMenu* menu : m_menuBar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        m_commands.UpdateCommandUI(menu->actions(), false);
}

void CBaseDialog::ActivateToolTips(bool activate)
{
    m_bToolTipsActive = activate;
    for (auto it = m_toolTips.constBegin(); it != m_toolTips.constEnd(); ++it) {
        if (QWidget* control = GetDlgItem(it.key()))
            control->setToolTip(activate ? it.value() : QString());
    }
}

void CBaseDialog::AddToolTip(int controlId, const QString& text)
{
    QWidget* control = GetDlgItem(controlId);
    if (control == nullptr)
        return;
    // Kept even while tips are off: ActivateToolTips, also run by OnInitDialog, applies it later.
    // A second text for the same id replaces the first.
    m_toolTips.insert(controlId, text);
    if (m_bToolTipsActive)
        control->setToolTip(text);
}

void CBaseDialog::ShowHelpText(const QStringList& lines)
{
    if (m_helpWindow.isNull()) {
        m_helpWindow = new QPlainTextEdit(this);
        m_helpWindow->setObjectName(QStringLiteral("HelpText"));
        // Qt::Tool makes this child a window of its own, while the dialog still owns and deletes
        // it.
        m_helpWindow->setWindowFlags(Qt::Tool);
        m_helpWindow->setWindowTitle(QStringLiteral("Help"));
        m_helpWindow->setReadOnly(true);
        m_helpWindow->resize(DialogUnits::size(QSize(200, 120)));
    }
    m_helpWindow->setPlainText(lines.join(QLatin1Char('\n')));
    m_helpWindow->show();
    m_helpWindow->raise();
}

QPixmap CBaseDialog::LargeApplicationIcon() const
{
    const int extent = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    return QApplication::windowIcon().pixmap(extent, extent);
}

void CBaseDialog::SetQuarterScreenHeight(QComboBox* combo)
{
    const QScreen* screen = combo->screen();
    // On a screen 1080 high with rows of 16 pixels, 270 / 16 gives 16 rows. The lower bounds
    // prevent a division by 0 and a list without rows.
    const int quarter = screen != nullptr ? screen->geometry().height() / 4 : 0;
    const int row = std::max(combo->fontMetrics().height(), 1);
    combo->setMaxVisibleItems(std::max(quarter / row, 1));
}

void CBaseDialog::FillComboWithData(QComboBox* combo, const ComboItem* items, int count)
{
    combo->clear();
    for (int i = 0; i < count; ++i)
        combo->addItem(items[i].text, items[i].itemData);
}

} // namespace tw::ui

/*
 * Builds the docking pane from a caption strip, used as the dock's title bar, and an edge frame
 * that holds the client area, and keeps both in step with where the pane sits. Placement signals
 * end in onPlacementChanged, which works out m_side; button, gripper and edge geometry is computed
 * from that value. Button clicks run through the router into the handlers registered in the
 * constructor. A press on the edge starts a drag: the frame's mouse events call startTracking,
 * trackTo and stopTracking, which change the remembered docked size and ask the main window to
 * apply it.
 */
#include "console/frame/CCaptionControlBar.h"

#include "console/frame/CCJButton.h"
#include "console/ui/BusyState.h"
#include "console/ui/CaptionBarDialogs.h"
#include "console/ui/DrawingHelpers.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QRubberBand>
#include <QStatusBar>

#include <memory>

namespace tw::ui {
namespace {

using namespace tw::syscolors;

// One less than the rows of kButtons: the icon size button is never shown, so the gripper leaves
// room for four.
constexpr int kCaptionButtons = 4;
// Room for the buttons: 12 pixels with 2 beside and 3 above or below them.
constexpr QSize kCaptionSize { 16, 19 };

struct ButtonSpec {
    int command;
    const char* tooltip;
    int image; // -1: set by the dock position
};

// The row index is shared: row i describes m_buttons[i] and is placed at rectangle i of
// CaptionButtonRects, so rows can't be moved or added without changing those too. The
// ID_CAPTION_DOCK row must stay, since layoutButtons uses the button it finds for it directly.
constexpr ButtonSpec kButtons[] = {
    { CCaptionControlBar::ID_CAPTION_HIDE, "Hide Docked Window", CCaptionControlBar::ImageHide },
    { CCaptionControlBar::ID_CAPTION_DOCK, "Minimize Docked Window", -1 },
    { CCaptionControlBar::ID_CAPTION_ICON_SIZE, "Toggle Icon Size", CCaptionControlBar::ImageIconSize },
    { CCaptionControlBar::ID_CAPTION_PREFERENCES, "Preferences", CCaptionControlBar::ImagePreferences },
    { CCaptionControlBar::ID_CAPTION_FAVOURITES, "Select Favorites", CCaptionControlBar::ImageFavourites },
};

// QMainWindow reports NoDockWidgetArea for a pane it does not hold; that reaches the default case
// and counts as Floating.
DockSide sideOf(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea:
        return DockSide::Top;
    case Qt::BottomDockWidgetArea:
        return DockSide::Bottom;
    case Qt::LeftDockWidgetArea:
        return DockSide::Left;
    case Qt::RightDockWidgetArea:
        return DockSide::Right;
    default:
        return DockSide::Floating;
    }
}

} // namespace

// The caption: the title of the docked pane, with the buttons and the
// gripper. Presses it leaves alone drag the pane.
class CCaptionControlBar::CaptionStrip final : public QWidget {
public:
    explicit CaptionStrip(CCaptionControlBar& bar)
        : QWidget(&bar)
        , m_bar(bar)
    {
    }

    // One size serves both orientations: QDockWidget takes the height from it for a caption along
    // the top and the width for one down the side.
    QSize sizeHint() const override { return kCaptionSize; }
    QSize minimumSizeHint() const override { return kCaptionSize; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), SysColor(BtnFace));
        for (const QRect& bar : GripperRects(m_bar.m_side, rect(), kCaptionButtons))
            Draw3dRect(painter, bar, SysColor(BtnHighlight), SysColor(BtnShadow));
    }

    // The button rectangles are computed from the caption's width, so they go stale unless they
    // are laid out again here.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_bar.layoutButtons();
    }

private:
    CCaptionControlBar& m_bar;
};

// The pane's frame around its client area, with the sizing edge.
class CCaptionControlBar::EdgeFrame final : public QWidget {
public:
    explicit EdgeFrame(CCaptionControlBar& bar)
        : QWidget(&bar)
        , m_bar(bar)
    {
        // Without tracking, moves arrive only while a button is held, and the cursor would not
        // change when it merely passes over the edge.
        setMouseTracking(true);
    }

    // Computed afresh on each call, so that painting, hit testing and the client layout always
    // agree on the present side and size.
    CaptionFrame Frame() const { return CaptionFrameFor(m_bar.m_side, size(), kEdge); }

    // Called on a resize and also from onPlacementChanged, because the side can change while the
    // size stays the same.
    void Relayout()
    {
        const CaptionFrame frame = Frame();
        m_bar.m_clientArea->setGeometry(rect().marginsRemoved(frame.clientInsets));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), SysColor(BtnFace));
        const QRect edge = Frame().edge;
        if (!edge.isEmpty())
            Draw3dRect(painter, edge, SysColor(BtnHighlight), SysColor(BtnShadow));
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Relayout();
    }

    // During a drag the right button cancels it and any other press is swallowed. Otherwise only a
    // left press on the edge is taken; the rest goes to the base class, as does a press for which
    // startTracking refuses.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_bar.m_bTracking) {
            if (event->button() == Qt::RightButton)
                m_bar.stopTracking(false);
            return;
        }
        if (event->button() == Qt::LeftButton && Frame().edge.contains(event->position().toPoint())
            && m_bar.startTracking())
            return;
        QWidget::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_bar.m_bTracking) {
            // Global coordinates are needed: in a live drag this widget is itself resized and may
            // move, which would shift local positions under a still cursor.
            m_bar.trackTo(event->globalPosition().toPoint());
            return;
        }
        // A pane at the top or bottom changes its height, so its edge gets the vertical sizing
        // cursor; one at the left or right gets the horizontal one.
        if (Frame().edge.contains(event->position().toPoint()))
            setCursor(m_bar.IsHorzDocked() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        else
            unsetCursor();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_bar.m_bTracking && event->button() == Qt::LeftButton)
            m_bar.stopTracking(true);
    }

private:
    CCaptionControlBar& m_bar;
};

// m_commands is declared before m_router because the router is built on it. The widgets belong to
// Qt's parent tree: the strip and the edge frame to the bar, the client area to the edge frame,
// the buttons to the strip.
CCaptionControlBar::CCaptionControlBar(const shell::CommandPrivileges& privileges,
    const shell::SessionPrivileges& session, CaptionBarDialogs& dialogs, CommandMap& frameCommands,
    registry::Registry registry, QWidget* parent)
    : QDockWidget(parent)
    , m_commands(this)
    , m_router(this, m_commands, {}, privileges, session)
    , m_dialogs(dialogs)
    , m_frameCommands(frameCommands)
    , m_registry(std::move(registry))
    , m_caption(new CaptionStrip(*this))
    , m_edgeFrame(new EdgeFrame(*this))
    , m_clientArea(new QWidget(m_edgeFrame))
{
    setMinimumSize(kMinimum);
    setTitleBarWidget(m_caption);
    setWidget(m_edgeFrame);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto* button = new CCJButton(m_caption);
        const int command = kButtons[i].command;
        button->setObjectName(QString::number(command));
        button->DisableFlatStyle();
        button->setToolTip(QLatin1String(kButtons[i].tooltip));
        // Stays hidden until layoutButtons finds the pane docked.
        button->hide();
        // Goes through the router rather than straight to the handler, so the privilege check
        // applies to a click as well.
        connect(button, &QAbstractButton::clicked, this, [this, command] { m_router.Execute(command); });
        QAction* shown = m_router.Bars().Action(command);
        // The router's action holds the enabled state; the button copies it whenever the action
        // reports a change.
        connect(shown, &QAction::changed, button, [button, shown] { button->setEnabled(shown->isEnabled()); });
        m_buttons[i] = button;
    }
    m_commands.OnCommand(ID_CAPTION_HIDE, this, [this] { hide(); });
    m_commands.OnCommand(ID_CAPTION_DOCK, this, [this] { setFloating(!isFloating()); });
    // The icon size button is never shown; its command does nothing.
    m_commands.OnCommand(ID_CAPTION_ICON_SIZE, this, [] {});
    m_commands.OnCommand(ID_CAPTION_PREFERENCES, this, [this] {
        const CBusyCursor busy;
        m_dialogs.RunPreferences(window());
    });
    m_commands.OnCommand(ID_CAPTION_FAVOURITES, this, [this] {
        const CBusyCursor busy;
        m_dialogs.RunFavouritesManager(this);
    });
    // The placement is settled first, then the pane gets its last floating size. LM_MRUWIDTH makes
    // CalcDynamicLayout return m_sizeFloat and ignore the length, hence the 0.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        onPlacementChanged();
        if (floating)
            resize(CalcDynamicLayout(0, LM_MRUWIDTH));
    });
    // Covers a move from one docked area to another, during which the pane does not change its
    // floating state.
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { onPlacementChanged(); });
}

CCaptionControlBar::~CCaptionControlBar() = default;

bool CCaptionControlBar::Create(
    QMainWindow* frame, const QString& title, int id, QSize defaultSize, Qt::DockWidgetArea area)
{
    // Tested before anything is changed, so a refused call leaves the pane's title, name and sizes
    // as they were.
    if (frame == nullptr || !isAreaAllowed(area))
        return false;
    setWindowTitle(title);
    setObjectName(QString::number(id));
    m_sizeHorz = defaultSize;
    m_sizeVert = defaultSize;
    m_sizeFloat = defaultSize;
    frame->addDockWidget(area, this);
    // Must come before applyDockedSize: dockedSize() picks the horizontal or vertical size by
    // m_side, which is set here.
    onPlacementChanged();
    if (!isFloating())
        applyDockedSize(dockedSize());
    return true;
}

// Rows with image -1 are skipped here; layoutButtons then sets the dock button, whose picture
// depends on the side. An index beyond the list gives a null icon, so a short list only leaves
// buttons blank.
QList<QIcon> CCaptionControlBar::SetButtonImages(const QList<QIcon>& images)
{
    QList<QIcon> previous = m_buttonImages;
    m_buttonImages = images;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (kButtons[i].image >= 0)
            m_buttons[i]->SetIcon(m_buttonImages.value(kButtons[i].image));
    }
    layoutButtons();
    return previous;
}

CCJButton* CCaptionControlBar::Button(int command) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (kButtons[i].command == command)
            return m_buttons[i];
    }
    return nullptr;
}

// Null when the parent is not a main window; the callers that can run without one test for it.
QMainWindow* CCaptionControlBar::frame() const
{
    return qobject_cast<QMainWindow*>(parentWidget());
}

void CCaptionControlBar::onPlacementChanged()
{
    const QMainWindow* site = frame();
    m_side = isFloating() || site == nullptr ? DockSide::Floating : sideOf(site->dockWidgetArea(this));
    if (m_side == DockSide::Floating) {
        // Qt hides the old title widget without deleting it, so m_caption can be set again when
        // the pane docks.
        setTitleBarWidget(nullptr);
    } else {
        setTitleBarWidget(m_caption);
        // Only the title bar flag is switched; the other dock features keep their values.
        setFeatures(
            IsHorzDocked() ? features() | DockWidgetVerticalTitleBar : features() & ~DockWidgetVerticalTitleBar);
    }
    layoutButtons();
    m_edgeFrame->Relayout();
}

void CCaptionControlBar::layoutButtons()
{
    const std::array<QRect, 5> rects = CaptionButtonRects(m_side, m_caption->width());
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        CCJButton* button = m_buttons[i];
        // Floating hides all the buttons, since the caption is not in use then. The icon size
        // button is hidden on every side but still gets its rectangle.
        const bool shown = m_side != DockSide::Floating && kButtons[i].command != ID_CAPTION_ICON_SIZE;
        button->setGeometry(rects[i]);
        button->setVisible(shown);
    }
    // A pane docked at the top or bottom has its caption down the left and takes the left picture;
    // every other side, Floating included, takes the top one.
    const int dockImage = IsHorzDocked() ? ImageDockCaptionLeft : ImageDockCaptionTop;
    Button(ID_CAPTION_DOCK)->SetIcon(m_buttonImages.value(dockImage));
    m_caption->update();
}

QWidget* CCaptionControlBar::Caption() const
{
    return m_caption;
}

QRect CCaptionControlBar::EdgeRect() const
{
    return m_edgeFrame->Frame().edge;
}

QSize CCaptionControlBar::CalcFixedLayout(bool stretch, bool horizontal) const
{
    const QMainWindow* site = frame();
    // Without a frame the empty QSize passes -1 for both width and height to FixedLayout.
    const QSize siteSize = site != nullptr ? site->size() : QSize();
    return FixedLayout(stretch, horizontal, siteSize.width(), siteSize.height(), m_sizeHorz, m_sizeVert);
}

// The mode bits are tested in a fixed order and the first match wins, so a dock bit overrides all
// the others. Starting from a floating size of 200 x 200, LM_COMMIT with 300 stores 300 x 200;
// LM_LENGTHY with 20 then stores the height as 32, the minimum. With none of these bits, a width
// is answered but not stored.
QSize CCaptionControlBar::CalcDynamicLayout(int length, unsigned mode)
{
    if ((mode & (LM_HORZDOCK | LM_VERTDOCK)) != 0) {
        if (length == -1 && frame() != nullptr)
            frame()->updateGeometry();
        return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
    }
    if ((mode & LM_MRUWIDTH) != 0)
        return m_sizeFloat;
    if ((mode & LM_COMMIT) != 0) {
        m_sizeFloat.setWidth(length);
        return m_sizeFloat;
    }
    if ((mode & LM_LENGTHY) != 0) {
        m_sizeFloat.setHeight(std::max(length, kMinimum.height()));
        return m_sizeFloat;
    }
    return { std::max(length, kMinimum.width()), m_sizeFloat.height() };
}

// Adds up the room taken by visible docked panes along the axis this pane is sized on. Nothing
// leaves this pane out of the sum; its own remembered size goes to MaxDockSize as a separate
// argument.
QSize CCaptionControlBar::CalcMaxSize() const
{
    const QMainWindow* site = frame();
    if (site == nullptr)
        return kMinimum;
    QSize others;
    const QList<QDockWidget*> panes = site->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
    for (const QDockWidget* pane : panes) {
        if (pane->isFloating() || !pane->isVisible())
            continue;
        // dockWidgetArea takes a non-const pointer although it only looks the pane up, hence the
        // cast.
        const DockSide side = sideOf(site->dockWidgetArea(const_cast<QDockWidget*>(pane)));
        if (IsHorzDocked() && ui::IsHorzDocked(side))
            others.rheight() += pane->height();
        else if (IsVertDocked() && ui::IsVertDocked(side))
            others.rwidth() += pane->width();
    }
    const QStatusBar* status = site->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    // The status bar takes height only, so it does not limit panes docked left or right.
    if (IsHorzDocked() && status != nullptr && status->isVisible())
        others.rheight() += status->height();
    return MaxDockSize(site->rect().size(), others, IsHorzDocked() ? m_sizeHorz : m_sizeVert);
}

bool CCaptionControlBar::QueryDragFullWindows() const
{
    const Result<std::string> value = m_registry.getString("Control Panel\\desktop", "DragfullWindows");
    // A value that can't be read counts as off, and the drag then uses the tracker.
    return value && *value == "1";
}

void CCaptionControlBar::OnUpdateCmdUI()
{
    // The router updates its actions, and their changed signals carry the new state to the buttons
    // connected in the constructor.
    m_router.UpdateCommandUI();
}

// When docked, only the dimension that the edge can change comes from the remembered size; the
// other is left to QDockWidget.
QSize CCaptionControlBar::sizeHint() const
{
    const QSize natural = QDockWidget::sizeHint();
    if (isFloating())
        return m_sizeFloat;
    if (IsHorzDocked())
        return { natural.width(), m_sizeHorz.height() };
    return { m_sizeVert.width(), natural.height() };
}

bool CCaptionControlBar::startTracking()
{
    if (m_side == DockSide::Floating || frame() == nullptr)
        return false;
    // Read at the start of each drag, so a changed setting takes effect with the next one and
    // can't switch modes midway.
    m_bDragFullWindows = QueryDragFullWindows();
    m_sizeOld = dockedSize();
    // Moves are measured from the centre of the edge, not from the press: with the centre at x 400
    // and a press at 402, a first move to 403 counts as 3.
    m_ptOld = m_edgeFrame->mapToGlobal(EdgeRect().center());
    // Fixed for the whole drag, because a live drag changes the pane sizes this limit is computed
    // from.
    m_sizeMax = CalcMaxSize();
    m_bTracking = true;
    if (!m_bDragFullWindows)
        showTracker(m_sizeOld);
    return true;
}

// The size is worked out from the starting size and point each time, not from the last move, so
// going past a limit and back leaves no drift. Only the dimension across the dock is compared,
// which saves a relayout when the cursor moves along the edge.
void CCaptionControlBar::trackTo(const QPoint& globalPos)
{
    const QSize size = TrackedSize(m_side, m_sizeOld, globalPos - m_ptOld, kMinimum, m_sizeMax);
    QSize& current = dockedSize();
    if (IsHorzDocked() ? size.height() == current.height() : size.width() == current.width())
        return;
    current = size;
    if (m_bDragFullWindows)
        applyDockedSize(size);
    else
        showTracker(size);
}

// trackTo has already written the new size into the remembered one, so accepting only applies it,
// while cancelling first puts m_sizeOld back. Applying is needed in both cases: a live drag may
// have resized the pane already, and a tracker drag has not resized it at all.
void CCaptionControlBar::stopTracking(bool accept)
{
    if (m_tracker != nullptr)
        m_tracker->hide();
    m_bTracking = false;
    if (!accept)
        dockedSize() = m_sizeOld;
    applyDockedSize(dockedSize());
}

void CCaptionControlBar::showTracker(const QSize& newSize)
{
    QMainWindow* site = frame();
    // Created at the first tracker drag, owned by the frame and reused afterwards.
    if (m_tracker == nullptr)
        m_tracker = new QRubberBand(QRubberBand::Line, site);
    // The band is a child of the frame, so the edge is mapped into the frame's coordinates. The
    // pane keeps its old size while the tracker is in use, so the edge still marks the starting
    // place.
    const QRect edge = EdgeRect().translated(m_edgeFrame->mapTo(site, QPoint(0, 0)));
    m_tracker->setGeometry(TrackerRect(m_side, edge, m_sizeOld, newSize));
    m_tracker->show();
}

// Does nothing for a floating pane or without a frame. Qt treats the size as a request and fits it
// to the limits of the other widgets.
void CCaptionControlBar::applyDockedSize(const QSize& size)
{
    QMainWindow* site = frame();
    if (site == nullptr || isFloating())
        return;
    if (IsHorzDocked())
        site->resizeDocks({ this }, { size.height() }, Qt::Vertical);
    else
        site->resizeDocks({ this }, { size.width() }, Qt::Horizontal);
}

void CCaptionControlBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_nContextMenuId == -1)
        return;
    const std::optional<MenuResource> menu = LoadMenuResource(m_nContextMenuId);
    if (!menu || menu->isEmpty())
        return;
    // A menu opened from the keyboard has no meaningful cursor position, so it opens just inside
    // the client area's corner.
    const QPoint at
        = event->reason() == QContextMenuEvent::Keyboard ? m_clientArea->mapToGlobal(QPoint(5, 5)) : event->globalPos();
    // exec returns only when the menu closes, so the popup lives through its use and is deleted on
    // leaving.
    const std::unique_ptr<QMenu> popup(m_frameCommands.BuildMenu(menu->first(), window()));
    popup->exec(at);
}

void CCaptionControlBar::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    // Only floating sizes are recorded here; docked ones change in Create and by dragging. Each
    // call stores one dimension: at 320 x 240 the first keeps 320 and the second 240.
    if (isFloating()) {
        CalcDynamicLayout(width(), LM_COMMIT);
        CalcDynamicLayout(height(), LM_LENGTHY);
    }
}

void CCaptionControlBar::hideEvent(QHideEvent* event)
{
    // A pane hidden during a drag has lost the mouse: the drag is cancelled.
    if (m_bTracking)
        stopTracking(false);
    QDockWidget::hideEvent(event);
}

} // namespace tw::ui

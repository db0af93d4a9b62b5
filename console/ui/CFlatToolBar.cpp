/*
 * Keeps two parallel lists, layout records and button widgets, in step and lets the layout objects
 * turn the records into rectangles. Loading fills both lists; after that, changes of an action
 * flow into its record's state bits, and a change of visibility places the buttons again. Size
 * queries run on copies of the records, and only a committed dynamic layout replaces the stored
 * ones. Separators have no widget, so painting draws them from the same origin and rectangles that
 * place the buttons.
 */
#include "console/ui/CFlatToolBar.h"

#include "console/ui/DrawingHelpers.h"
#include "console/ui/FlatToolButton.h"
#include "console/ui/SysColor.h"

#include <QPainter>

namespace tw::ui {

CFlatToolBar::CFlatToolBar(QWidget* parent)
    : QWidget(parent)
    , m_layout(kComCtlVersion,
          [this](const ToolbarButton& button) {
              // A separator carries its width in the bitmap field, which for a button holds the
              // image index.
              if (button.isSeparator())
                  return ToolbarSize { button.bitmap, m_buttonSize.height() };
              // The size is read through this at each call, so a resource loaded later with other
              // image sizes needs no new layout object.
              return ToolbarSize { m_buttonSize.width(), m_buttonSize.height() };
          })
    , m_bar(m_layout)
{
    // Qt then skips erasing the background, so paintEvent must fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CFlatToolBar::LoadToolBar(const ToolbarResource& resource, CommandMap& commands)
{
    // Check every image before the old buttons are deleted. Separators use up no image: for
    // button, separator, button the strip needs images 0 and 1.
    int images = 0;
    for (const ToolbarItemResource& item : resource.items) {
        if (item.command != 0 && resource.image(images++).isNull())
            return false;
    }
    qDeleteAll(m_widgets);
    m_widgets.clear();
    m_buttons.clear();
    m_imageSize = resource.imageSize;
    // The 7 extra pixels each way make a 16x15 image a 23x22 button.
    m_buttonSize = resource.imageSize + QSize(7, 7);
    int image = 0;
    for (const ToolbarItemResource& item : resource.items) {
        if (item.command == 0) {
            m_buttons.push_back({ kSeparatorWidth, 0, TBSTATE_ENABLED, TBSTYLE_SEP });
            // The null keeps both lists the same length; index i must name the same item in each,
            // as the state and placing loops rely on it.
            m_widgets.append(nullptr);
            continue;
        }
        commands.SetPrompt(item.command, item.prompt);
        QAction* action = commands.Action(item.command);
        auto* button = new FlatToolButton(action, resource.image(image), m_buttonSize, this);
        // The unique connection keeps a repeated load, or a command used twice, from running the
        // slot several times per change.
        connect(action, &QAction::changed, this, &CFlatToolBar::SyncButtonStates, Qt::UniqueConnection);
        button->show();
        m_buttons.push_back({ image++, item.command, TBSTATE_ENABLED, 0 });
        m_widgets.append(button);
    }
    SyncButtonStates();
    updateGeometry();
    PlaceButtons();
    return true;
}

QList<QAction*> CFlatToolBar::Actions() const
{
    QList<QAction*> actions;
    for (FlatToolButton* button : m_widgets) {
        if (button != nullptr)
            actions.append(button->defaultAction());
    }
    return actions;
}

FlatToolButton* CFlatToolBar::ButtonOf(int command) const
{
    // Separators are skipped; the first button with the command wins, and null means that none has
    // it.
    for (FlatToolButton* button : m_widgets) {
        if (button != nullptr && CommandMap::CommandOf(button->defaultAction()) == command)
            return button;
    }
    return nullptr;
}

void CFlatToolBar::SyncButtonStates()
{
    bool visibilityChanged = false;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        FlatToolButton* button = m_widgets[static_cast<qsizetype>(i)];
        if (button == nullptr)
            continue;
        const QAction* action = button->defaultAction();
        ToolbarButton& record = m_buttons[i];
        const bool wasHidden = record.isHidden();
        // Only the wrap bit survives, because it comes from the committed layout and not from the
        // action. The other bits are built anew: an enabled, unchecked, visible action on a
        // wrapped record gives TBSTATE_WRAP | TBSTATE_ENABLED.
        record.state &= TBSTATE_WRAP;
        record.state |= action->isEnabled() ? TBSTATE_ENABLED : 0;
        record.state |= action->isChecked() ? TBSTATE_CHECKED : 0;
        record.state |= action->isVisible() ? 0 : TBSTATE_HIDDEN;
        visibilityChanged |= wasHidden != record.isHidden();
        button->setVisible(action->isVisible());
    }
    // Only hiding or showing moves the neighbours; enabling or checking leaves every rectangle as
    // it was.
    if (visibilityChanged) {
        updateGeometry();
        PlaceButtons();
    }
}

void CFlatToolBar::SetBarStyle(std::uint32_t style)
{
    const std::uint32_t old = m_bar.barStyle();
    // The new style must be set before the layout runs, which then measures with the new
    // orientation and borders.
    m_bar.setBarStyle(style);
    if (old != style)
        CalcDynamicLayout(-1, ToolbarBarLayout::RelayoutMode(style));
    updateGeometry();
    update();
}

void CFlatToolBar::SetGripperStyle(int style)
{
    m_bar.setGripper(style != 0);
    updateGeometry();
    PlaceButtons();
}

QSize CFlatToolBar::CalcFixedLayout(bool stretch, bool horizontal) const
{
    // Measures on a copy, so the stored wrap states stay as they are.
    auto buttons = m_buttons;
    const ToolbarSize size = m_bar.CalcFixedLayout(buttons, stretch, horizontal);
    return { size.cx, size.cy };
}

QSize CFlatToolBar::CalcDynamicLayout(int length, std::uint32_t mode)
{
    auto buttons = m_buttons;
    const ToolbarSize size = m_bar.CalcDynamicLayout(buttons, length, mode);
    // Without LM_COMMIT the call is a pure measurement and the copy is dropped.
    if ((mode & LM_COMMIT) != 0) {
        m_buttons = std::move(buttons);
        PlaceButtons();
    }
    return { size.cx, size.cy };
}

QPoint CFlatToolBar::ButtonOrigin() const
{
    const bool horizontal = Horizontal();
    const ToolbarInsets insets = m_bar.Insets(horizontal);
    // The gripper takes room along the bar's length, at the left when horizontal and at the top
    // when vertical, and none while floating.
    const int gripper = m_bar.hasGripper() && !m_bar.isFloating() ? ToolbarBarLayout::kGripperSize : 0;
    return { insets.left + (horizontal ? gripper : 0), insets.top + (horizontal ? 0 : gripper) };
}

void CFlatToolBar::PlaceButtons()
{
    const QPoint origin = ButtonOrigin();
    const std::vector<ToolbarRect> rects = m_layout.ItemRects(m_buttons);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (FlatToolButton* button = m_widgets[static_cast<qsizetype>(i)])
            button->setGeometry(origin.x() + rects[i].x, origin.y() + rects[i].y, rects[i].cx, rects[i].cy);
    }
    // Moving the widgets does not repaint the separators, which the bar draws itself.
    update();
}

QSize CFlatToolBar::sizeHint() const
{
    auto buttons = m_buttons;
    const ToolbarSize size = m_bar.CalcFixedLayout(buttons, false, Horizontal());
    return { size.cx, size.cy };
}

void CFlatToolBar::resizeEvent(QResizeEvent*)
{
    PlaceButtons();
}

void CFlatToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FillSolidRect(painter, rect(), SysColor(tw::syscolors::BtnFace));
    const std::uint32_t style = m_bar.barStyle();
    unsigned borders = 0;
    if ((style & CBRS_BORDER_LEFT) != 0)
        borders |= BF_LEFT;
    if ((style & CBRS_BORDER_TOP) != 0)
        borders |= BF_TOP;
    if ((style & CBRS_BORDER_RIGHT) != 0)
        borders |= BF_RIGHT;
    if ((style & CBRS_BORDER_BOTTOM) != 0)
        borders |= BF_BOTTOM;
    if (borders != 0)
        DrawEdge(painter, rect(), BDR_SUNKENOUTER, borders);

    const bool horizontal = Horizontal();
    const ToolbarInsets insets = m_bar.Insets(horizontal);
    if (m_bar.hasGripper() && !m_bar.isFloating()) {
        const int offset = ToolbarBarLayout::kGripperOffset;
        const int size = ToolbarBarLayout::kGripperSize;
        // The gripper runs across the bar between the insets; its thickness lies along the bar's
        // length.
        const QRect gripper = horizontal ? QRect(offset, insets.top, size, height() - insets.top - insets.bottom)
                                         : QRect(insets.left, offset, width() - insets.left - insets.right, size);
        DrawEdge(painter, gripper, BDR_RAISEDINNER, BF_RECT);
    }

    // Must use the same origin and records as PlaceButtons, or the lines drift away from the
    // buttons.
    const QPoint origin = ButtonOrigin();
    const std::vector<ToolbarRect> rects = m_layout.ItemRects(m_buttons);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const ToolbarButton& button = m_buttons[i];
        if (!button.isSeparator() || button.isHidden())
            continue;
        const QRect r(origin.x() + rects[i].x, origin.y() + rects[i].y, rects[i].cx, rects[i].cy);
        // A separator that ends a row becomes a line across the bar, centred in its own height:
        // top 22 and height 8 give y = 25. Otherwise the line is upright and centred in its width:
        // left 46 and width 8 give x = 49.
        if (button.isWrapped()) {
            const int y = r.top() + r.height() / 2 - 1;
            DrawEdge(painter, QRect(insets.left, y, width() - insets.left - insets.right, 2), EDGE_ETCHED, BF_TOP);
        } else {
            DrawEdge(painter, QRect(r.left() + r.width() / 2 - 1, r.top(), 2, r.height()), EDGE_ETCHED, BF_LEFT);
        }
    }
}

} // namespace tw::ui

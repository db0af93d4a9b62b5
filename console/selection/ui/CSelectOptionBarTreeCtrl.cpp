/*
 * Shows the nodes of one category and turns double-clicks into messages and expansion into picture
 * changes. The view's own expanded and collapsed signals drive the picture swap, so it also
 * follows the expansions that currentChanged makes in single-expand mode. The owner has to prepare
 * the tree: rows stay undrawn until SetDrawEnabled(true), and the custom display message needs the
 * receivers from SetFrame. The data words in m_model decide what a double-click on a node means.
 */
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/selection/SelectionNodes.h"
#include "console/ui/ImageListDelegate.h"
#include "console/ui/NumberedResources.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace tw::selection {

using shell::MessageRegistry;
using shell::RegisteredMessage;
using shell::RegisteredMessageEvent;

CSelectOptionBarTreeCtrl::CSelectOptionBarTreeCtrl(int category, QWidget* parent)
    : QTreeView(parent)
    , m_category(category)
{
    setModel(&m_model);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& node) { swapFolderImage(node, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& node) { swapFolderImage(node, false); });
    // With a background bitmap the whole tree is drawn again as it scrolls
    // or a folder opens.
    const auto repaint = [this] {
        if (HasBackgroundBitmap())
            viewport()->update();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(this, &QTreeView::expanded, this, repaint);
}

CSelectOptionBarTreeCtrl::~CSelectOptionBarTreeCtrl() = default;

void CSelectOptionBarTreeCtrl::SetImageList(const QList<QIcon>& images, QSize size)
{
    // Kept for hitsLabel, which must reckon with the same picture width as the delegate draws. The
    // delegate is made a child of the tree because setItemDelegate takes no ownership.
    m_imageSize = size;
    setIconSize(size);
    setItemDelegate(new ui::ImageListDelegate(images, size, this));
}

void CSelectOptionBarTreeCtrl::SetFrame(shell::ReceiverRegistry* receivers, quint32 frame)
{
    m_receivers = receivers;
    m_frame = frame;
}

void CSelectOptionBarTreeCtrl::SetDrawEnabled(bool enabled)
{
    m_drawEnabled = enabled;
    // Only switching on asks for a repaint; after switching off, rows vanish at the next paint.
    if (enabled)
        viewport()->update();
}

bool CSelectOptionBarTreeCtrl::SetBackgroundBitmap(int id)
{
    // The old state is dropped first, so a failed load cannot leave a palette that belongs to an
    // earlier bitmap.
    m_background = QImage();
    m_palette.clear();
    m_halftone = false;
    const QImage bitmap = QImage::fromData(ui::LoadBitmapResource(id), "BMP");
    if (bitmap.isNull())
        return false;
    m_background = bitmap;
    // An image without a colour table counts as 2 to the power of its depth. The cap of 24 keeps
    // the shift within int: a depth of 32 gives 1 << 24, or 16777216, and so the halftone case.
    const int colours = bitmap.colorCount() > 0 ? bitmap.colorCount() : 1 << std::min(bitmap.depth(), 24);
    if (colours <= 256)
        m_palette = bitmap.colorTable();
    else
        m_halftone = true;
    viewport()->update();
    return true;
}

std::uint16_t CSelectOptionBarTreeCtrl::SourceOf(const QModelIndex& node) const
{
    QModelIndex top = node;
    while (top.parent().isValid())
        top = top.parent();
    // A top-level node, like an invalid one, gives 0 without its data being read; only nodes below
    // it get the ancestor's number.
    return top == node ? 0 : HighWord(std::uint32_t(m_model.ItemData(top)));
}

void CSelectOptionBarTreeCtrl::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_drawEnabled)
        QTreeView::drawRow(painter, option, index);
}

// Either image of a pair matches, so a repeated signal does no harm: with the pair 4, 5 both
// images become 5 on expanding and 4 on collapsing. Pairs never set hold 0, 0 and still take part
// in the search. A node that matches no pair keeps its picture.
void CSelectOptionBarTreeCtrl::swapFolderImage(const QModelIndex& node, bool expanded)
{
    const int image = m_model.Image(node);
    for (const auto& pair : m_pairs) {
        if (image == pair[0] || image == pair[1]) {
            m_model.SetImage(node, pair[expanded ? 1 : 0]);
            return;
        }
    }
}

bool CSelectOptionBarTreeCtrl::hitsLabel(const QModelIndex& node, const QPoint& point) const
{
    const QRect cell = visualRect(node);
    // The cell spans the column, so the width is worked out: a 16 pixel picture and a 40 pixel
    // text give 16 + 6 + 40 + 6 = 68.
    const int width = m_imageSize.width() + 6 + fontMetrics().horizontalAdvance(m_model.Text(node)) + 6;
    return QRect(cell.left(), cell.top(), width, cell.height()).contains(point);
}

void CSelectOptionBarTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const QModelIndex node = indexAt(point);
    if (!node.isValid() || node != currentIndex() || !hitsLabel(node, point) || m_model.HasChildren(node))
        return;
    const auto data = std::uint32_t(m_model.ItemData(node));
    // An empty folder has no children and passes the test above, so its data word is asked as
    // well.
    if (IsFolder(data))
        return;
    if ((event->modifiers() & Qt::ShiftModifier) != 0 && HighWord(data) == kCustomDisplayNode) {
        if (m_receivers != nullptr)
            m_receivers->post(
                m_frame, MessageRegistry::type(RegisteredMessage::HelpCustom), SourceOf(node), LowWord(data));
        // Returns even when no receivers are set, so Shift on a custom display never starts it.
        return;
    }
    QWidget* pane = parentWidget() != nullptr ? parentWidget()->parentWidget() : nullptr;
    // The event is queued and owned by Qt from here on. The node travels as a persistent index
    // because the tree may change before the pane handles it.
    if (pane != nullptr)
        QCoreApplication::postEvent(pane,
            new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Start), m_category, 0,
                std::make_unique<TreeNodeRecord>(QPersistentModelIndex(node))));
}

void CSelectOptionBarTreeCtrl::Select(const QModelIndex& node)
{
    setCurrentIndex(node);
}

void CSelectOptionBarTreeCtrl::ScrollToTop(const QModelIndex& node)
{
    scrollTo(node, QAbstractItemView::PositionAtTop);
    // scrollTo may shift the view sideways to reach a deeply nested node, so the left edge is
    // brought back.
    horizontalScrollBar()->setValue(0);
}

// Climbs from `from` and stops at the first node that is `keep` or lies above it. From A/B/C to
// A/D it collapses C and B and stops at A; with no common ancestor it collapses up to the top
// level.
void CSelectOptionBarTreeCtrl::collapseBranch(const QModelIndex& from, const QModelIndex& keep)
{
    // The nodes from `from` up to the common ancestor with `keep`.
    for (QModelIndex node = from; node.isValid(); node = node.parent()) {
        bool ancestor = false;
        for (QModelIndex up = keep; up.isValid() && !ancestor; up = up.parent())
            ancestor = up == node;
        if (ancestor)
            return;
        collapse(node);
    }
}

void CSelectOptionBarTreeCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (!m_singleExpand || !current.isValid())
        return;
    // When the new node lies below the previous one, the previous node is already an ancestor and
    // nothing is collapsed.
    if (previous.isValid())
        collapseBranch(previous, current);
    expand(current);
}

} // namespace tw::selection

#pragma once
// CSelectOptionBarTreeCtrl: the tree of one category of a selection pane, a
// view over its own TreeItemModel whose items carry the data words of
// SelectionNodes.h.
//
// A double-click on a leaf's picture or label, while that leaf is the
// selected node, posts "RegisteredMessage::Start" (the tree's category, a
// TreeNodeRecord naming the node) to the tree's grandparent, the pane (the
// tree's parent is the pane's outlook bar); folders and empty folders post
// nothing. With Shift held, a custom display posts
// "RegisteredMessage::HelpCustom" (the source number of its top-level
// ancestor, the display's index) to the main frame instead. Expanding and
// collapsing swap a folder's picture between the closed and open images of
// the first of the seven image pairs it belongs to.
//
// The drawing flag (off after construction) lets rows be drawn; the
// loaders switch it off while they refill. In single-expand mode selecting
// a node expands it and collapses the branch of the node selected before,
// up to their common ancestor. The background bitmap serves only as the
// source of a palette, which nothing here needs to realise. UI thread only.

#include "console/messages/MessageRecord.h"
#include "console/selection/ExpansionKeys.h"
#include "console/ui/core/TreeItemModel.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <array>

namespace tw::shell {
class ReceiverRegistry;
}

namespace tw::selection {

// The node a "RegisteredMessage::Start" of a tree names; invalid once the
// tree was refilled.
struct TreeNodeRecord final : shell::MessageRecord {
    explicit TreeNodeRecord(QPersistentModelIndex index)
        : node(std::move(index))
    {
    }
    QPersistentModelIndex node;
};

class CSelectOptionBarTreeCtrl : public QTreeView, public ExpansionView {
    Q_OBJECT

public:
    // The image pairs, in the order their first match decides.
    enum ImagePair : int {
        kFolderPair,
        kPlusFolderPair,
        kAltFolderPair,
        kSavedFolderPair,
        kLibraryFolderPair,
        kOwnFolderPair,
        kSecondFolderPair,
        kImagePairCount,
    };

    // `category` is what "RegisteredMessage::Start" carries.
    explicit CSelectOptionBarTreeCtrl(int category, QWidget* parent = nullptr);
    ~CSelectOptionBarTreeCtrl() override;

    int Category() const { return m_category; }
    ui::TreeItemModel& Model() { return m_model; }
    const ui::TreeItemModel& Model() const { return m_model; }
    // The pictures by image list index, drawn at the list's size.
    void SetImageList(const QList<QIcon>& images, QSize size);
    // Where "RegisteredMessage::HelpCustom" goes; both must outlive the tree.
    void SetFrame(shell::ReceiverRegistry* receivers, quint32 frame);

    void SetFolderClosedImage(int index) { m_pairs[kFolderPair][0] = index; }
    void SetFolderOpenImage(int index) { m_pairs[kFolderPair][1] = index; }
    void SetPlusFolderClosedImage(int index) { m_pairs[kPlusFolderPair][0] = index; }
    void SetPlusFolderOpenImage(int index) { m_pairs[kPlusFolderPair][1] = index; }
    void SetAltFolderClosedImage(int index) { m_pairs[kAltFolderPair][0] = index; }
    void SetAltFolderOpenImage(int index) { m_pairs[kAltFolderPair][1] = index; }
    void SetSavedFolderClosedImage(int index) { m_pairs[kSavedFolderPair][0] = index; }
    void SetSavedFolderOpenImage(int index) { m_pairs[kSavedFolderPair][1] = index; }
    void SetLibraryFolderClosedImage(int index) { m_pairs[kLibraryFolderPair][0] = index; }
    void SetLibraryFolderOpenImage(int index) { m_pairs[kLibraryFolderPair][1] = index; }
    void SetOwnFolderClosedImage(int index) { m_pairs[kOwnFolderPair][0] = index; }
    void SetOwnFolderOpenImage(int index) { m_pairs[kOwnFolderPair][1] = index; }
    void SetSecondFolderClosedImage(int index) { m_pairs[kSecondFolderPair][0] = index; }
    void SetSecondFolderOpenImage(int index) { m_pairs[kSecondFolderPair][1] = index; }

    void SetDrawEnabled(bool enabled);
    bool IsDrawEnabled() const { return m_drawEnabled; }
    void SetSingleExpand(bool on) { m_singleExpand = on; }
    bool IsSingleExpand() const { return m_singleExpand; }

    // Loads the bitmap resource and the palette of its colours (a colour
    // table of 256 or fewer colours, else a halftone palette); false, with
    // no bitmap left, when there is no such bitmap.
    bool SetBackgroundBitmap(int id);
    bool HasBackgroundBitmap() const { return !m_background.isNull(); }
    QSize BackgroundSize() const { return m_background.size(); }
    const QList<QRgb>& PaletteColours() const { return m_palette; }
    bool HasHalftonePalette() const { return m_halftone; }

    // ExpansionView.
    bool IsExpanded(const QModelIndex& node) const override { return isExpanded(node); }
    void Expand(const QModelIndex& node) override { expand(node); }
    void Select(const QModelIndex& node) override;
    void ScrollToTop(const QModelIndex& node) override;

    // The source number of a node: its top-level ancestor's high word.
    std::uint16_t SourceOf(const QModelIndex& node) const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void swapFolderImage(const QModelIndex& node, bool expanded);
    // Whether the point lies on the node's picture or label.
    bool hitsLabel(const QModelIndex& node, const QPoint& point) const;
    void collapseBranch(const QModelIndex& from, const QModelIndex& keep);

    int m_category;
    ui::TreeItemModel m_model;
    std::array<std::array<int, 2>, kImagePairCount> m_pairs {};
    QSize m_imageSize;
    bool m_drawEnabled = false;
    bool m_singleExpand = false;
    QImage m_background;
    QList<QRgb> m_palette;
    bool m_halftone = false;
    shell::ReceiverRegistry* m_receivers = nullptr;
    quint32 m_frame = 0;
};

} // namespace tw::selection

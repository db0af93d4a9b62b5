#pragma once
// CGfxOutBarCtrl: the outlook-style bar, a column of folder buttons of which
// one is open; the open folder shows its items (image and label, large or
// small icons) or a child window that the owner placed in it.
//
// The bar reports item clicks and folder changes through Notify with the
// codes OBN_ITEMCLICK (the clicked item of the open folder) and
// OBN_FOLDERCHANGE (the folder just opened, also when it was open already).
// It follows the chooser preferences whenever RegisteredMessage::Appearance
// arrives, and offers "Small Icons" and "Large Icons" on the right button,
// each with its image of the chooser toolbar.
//
// Indexes are zero-based; "item" means an item of the open folder unless a
// folder is passed. Every accessor checks its indexes and answers an empty
// text, 0, null, -1 or false for an invalid one.
//
// Image lists, child windows, the preferences source and the shared state
// belong to the owner and must outlive the bar. UI thread only.

#include "console/messages/MessageMap.h"
#include "console/ui/CGfxOutBarFolder.h"
#include "console/ui/CommandMap.h"
#include "console/ui/OutBarSharedState.h"
#include "console/ui/core/OutBarGeometry.h"

#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace tw::ui {

class CImagePopupMenu;
class ChooserPreferencesSource;

using OutBarImageList = QList<QPixmap>;

class CGfxOutBarCtrl : public QWidget {
    Q_OBJECT

public:
    enum Notification { OBN_ITEMCLICK = 1, OBN_FOLDERCHANGE = 5 };
    enum Flag : unsigned { fSmallIcon = 0x1, fAnimation = 0x100 };
    enum ImageListKind { fSmallIconList = 1, fLargeIconList = 2 };
    enum Command { ID_GFX_SMALLICON = 32919, ID_GFX_LARGEICON = 32920 };
    enum Timer { kHoverTimer = 1, kArrowTimer = 2, kWobbleTimer = 3 };

    // `preferences` may be null: the default colours, no wobble.
    CGfxOutBarCtrl(OutBarSharedState& shared, const ChooserPreferencesSource* preferences, QWidget* parent = nullptr);
    ~CGfxOutBarCtrl() override;

    // Stores the flags (fSmallIcon, fAnimation), places the bar, shows it
    // and applies the appearance once.
    bool Create(const QRect& rect, QWidget* parent, unsigned flags);

    // Returns the previous list; any other kind returns null and changes nothing.
    const OutBarImageList* SetImageList(const OutBarImageList* list, int kind);

    int AddFolder(const QString& name, std::uint32_t data);
    int AddFolderBar(const QString& name, QWidget* child, std::uint32_t data);
    // An index below 0 or beyond the count appends; returns the index used,
    // -1 for an invalid folder. No repaint.
    int InsertItem(int folder, int index, const QString& text, int image, std::uint32_t data);
    void RemoveAllItems(int folder);
    // The image of an item of a folder; false (-1) for an invalid folder or
    // item. The item is repainted when its folder is open.
    bool SetItemImage(int folder, int item, int image);
    int GetItemImage(int folder, int item) const;
    void RemoveFolderByData(std::uint32_t data);
    bool FolderExists(std::uint32_t data) const;
    // Orders the folders by name with the one named `pinned` first (none
    // when null). The open folder keeps its number; no repaint.
    void SortFolders(const QString& pinned);

    // Opens a folder; 0 for a negative index and the folder count for one
    // beyond it, both without effect; the folder otherwise.
    virtual int SetSelFolder(int folder);
    int GetSelFolder() const { return m_openFolder; }
    int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
    int GetItemCount() const;

    // -1 means the open folder.
    QString GetFolderText(int folder = -1) const;
    std::uint32_t GetFolderData(int folder = -1) const;
    QWidget* GetFolderChild(int folder = -1) const;
    std::uint32_t GetItemData(int item) const;
    QString GetItemText(int item) const;
    bool IsValidItem(int item) const;
    // Marks or unmarks an item of the open folder; marked items are drawn
    // with a sunken frame round their image by a bar that marks (the kit's).
    void SetItemSelected(int item, bool selected);
    bool IsItemSelected(int item) const;
    // Scrolls the open folder's items so that the item is shown.
    void EnsureVisible(int item);

    bool IsSmallIconView() const { return (m_flags & fSmallIcon) != 0; }
    void SetSmallIconView(bool on);

    void SetBackColor(const QColor& colour) { m_backColour = colour; }
    void SetTextColor(const QColor& colour) { m_textColour = colour; }
    QColor GetBackColor() const { return m_backColour; }
    QColor GetTextColor() const { return m_textColour; }
    // The application-workspace background behind window-colour text.
    void ResetColors();
    void SetFolderAnimation(bool on);
    void EnableSelAnimation(bool on) { SetSelAnimTiming(on ? 200 : -1); }
    // Wobbles the selected item's image every `period` ms; off for 0 or less.
    void SetSelAnimTiming(int period);
    int GetSelAnimTiming() const { return m_animationPeriod; }
    // Reads the chooser preferences: colours, wobble, folder animation.
    qint64 OnAppearance(qint64 wParam, qint64 lParam);

    // Geometry of the current state (client coordinates).
    bool GetFolderRect(int folder, OutBarRect& rect) const;
    OutBarRect GetInsideRect() const;
    OutBarRect GetItemRect(int item) const;
    OutBarRect GetIconRect(int item) const;
    std::pair<int, int> GetVisibleRange() const;
    OutBarGeometry::Hit HitTest(QPoint point, int& index) const;
    int GetFirstVisibleItem() const { return m_firstItem; }
    int GetSelectedItem() const { return m_selectedItem; }
    // True while a press on a folder button, an item or an arrow is tracked.
    bool IsTracking() const { return m_tracking != Tracking::None; }
    // True while an animated folder change slides.
    bool IsSliding() const { return m_slide != nullptr; }

    // The child-folder fill: four fifths from the button face to white.
    QColor ChildFolderFillColour() const { return m_childFill; }

signals:
    void Notify(int code, int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The rectangle a folder's child window takes in the inside rectangle.
    virtual QRect ChildRect(int folder) const;
    // Whether the item area's background is painted although a child window shows.
    virtual bool PaintsItemAreaBehindChild() const { return false; }
    // The colour of the item area's background: the background colour.
    virtual QColor ItemAreaColour() const { return m_backColour; }
    // The colour of folder buttons, arrows and frames by classic system
    // colour index: the system colour.
    virtual QColor FaceColour(int index) const;
    // Whether a press on the item starts tracking it: yes.
    virtual bool MayPressItem(int /*item*/) { return true; }
    // A press and release on the same item: it becomes the selected item
    // and OBN_ITEMCLICK goes out.
    virtual void ItemClicked(int item);
    // Draws the marks of the marked items over the painted items: none.
    virtual void PaintItemMarks(QPainter& /*painter*/, const OutBarGeometry& /*geometry*/) const { }
    // The entries of the right-button menu, which shows the chooser
    // toolbar's images beside the commands that have one.
    virtual void FillContextMenu(CImagePopupMenu& menu);
    // Hides the old child, slides, opens the folder and shows its child.
    void OpenFolder(int folder);
    void PlaceChildren();

    CommandMap& Commands() { return m_commands; }
    std::vector<CGfxOutBarFolder>& Folders() { return m_folders; }

private:
    enum class Tracking { None, Folder, Item, UpArrow, DownArrow };
    // The two pictures of a folder change and the positions they slide through.
    struct Slide {
        QPixmap before; // the whole bar before the change
        QPixmap a;
        QPixmap b;
        bool forward = true; // the new folder lies below the old one
        OutBarRect inside;
        OutBarRect fromButton;
        int buttonHeight = 0;
        QList<int> positions;
        int next = 0;
    };

    OutBarGeometry Geometry() const;
    const QList<OutBarItemSize>& ItemSizes(int insideWidth) const;
    const OutBarImageList* CurrentImages() const { return IsSmallIconView() ? m_smallImages : m_largeImages; }
    QSize ImageSize(const CGfxOutBarItem& item) const;
    bool FocusInside() const;
    bool IsHoldingArrow() const { return m_tracking == Tracking::UpArrow || m_tracking == Tracking::DownArrow; }
    void Changed();

    void DrawFolder(QPainter& painter, int folder, const OutBarRect& rect, bool pressed) const;
    void PaintItems(QPainter& painter, const OutBarGeometry& geometry, int folder, const OutBarRect& rect) const;
    void DrawItem(QPainter& painter, const CGfxOutBarItem& item, const OutBarRect& rect) const;
    void DrawArrow(QPainter& painter, const OutBarRect& rect, bool up, bool pushed) const;
    void DrawHoverFrames(QPainter& painter, const OutBarGeometry& geometry) const;
    void DrawAnimItem(QPainter& painter, const OutBarGeometry& geometry) const;
    void PaintState(QPainter& painter);

    void HighlightFolder(int folder);
    void HighlightItem(int item, bool pressed);
    void UpdateIcon(int item);
    void SetAnimOffset(int dx, int dy);
    void OnHoverTimer();
    void OnWobbleTimer();
    void OnArrowTimer();
    bool ArrowStep(bool down);
    void EndTracking();
    void ShowContextMenu(const QPoint& globalPosition);
    void AnimateFolderScroll(int from, int to);
    void OnSlideTimer();

    OutBarSharedState& m_shared;
    const ChooserPreferencesSource* m_preferences;
    shell::MessageMap m_messages { this };
    CommandMap m_commands { this };

    bool m_upArrowShown = false;
    bool m_downArrowShown = false;
    bool m_upArrowPressed = false;
    bool m_downArrowPressed = false;
    OutBarRect m_upArrow;
    OutBarRect m_downArrow;
    int m_selectedItem = -1;
    int m_animationPeriod = 0;
    int m_animationStep = 0;
    QPoint m_animOffset;
    std::vector<CGfxOutBarFolder> m_folders;
    int m_hoverFolder = -1;
    int m_firstItem = 0;
    int m_hoverItem = -1;
    bool m_hoverItemPressed = false;
    bool m_hoverFramePressed = false;
    int m_openFolder = 0;
    const OutBarImageList* m_smallImages = nullptr;
    const OutBarImageList* m_largeImages = nullptr;
    QColor m_childFill;
    QColor m_backColour;
    QColor m_textColour;
    int m_stepDelay = 20;
    unsigned m_flags = 0;

    Tracking m_tracking = Tracking::None;
    int m_trackIndex = -1;
    bool m_trackShown = false;
    QPoint m_lastMouse;

    QTimer m_hoverTimer;
    QTimer m_arrowTimer;
    QTimer m_wobbleTimer;
    QTimer m_slideTimer;
    std::unique_ptr<Slide> m_slide;

    struct SizeCache {
        int folder = -1;
        bool small = false;
        int insideWidth = -1;
        int revision = -1;
        QList<OutBarItemSize> sizes;
    };
    mutable SizeCache m_sizeCache;
    int m_revision = 0;
};

} // namespace tw::ui

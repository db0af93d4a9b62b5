/*
 * Keeps the state of a bar of folders of which one is open, and answers geometry questions from
 * that state. Item indexes hold only for the open folder, so OpenFolder() starts each folder with
 * no selection, no hover and no scrolling. Changed() raises a revision number that makes
 * ItemSizes() measure again when Geometry() is next asked. HitTest() also reads the arrow state
 * that painting stores, so hits on arrows follow the last paint. Appearance messages come in
 * through event() and end in OnAppearance(), which Create() also calls once.
 */
#include "console/ui/CGfxOutBarCtrl.h"

#include "console/ui/CImagePopupMenu.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"
#include "console/ui/core/OutBarColours.h"
#include "console/ui/core/OutBarFolderOrder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace tw::ui {

using namespace tw::syscolors;

namespace {

QColor ToColor(Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

CGfxOutBarCtrl::CGfxOutBarCtrl(OutBarSharedState& shared, const ChooserPreferencesSource* preferences, QWidget* parent)
    : QWidget(parent)
    , m_shared(shared)
    , m_preferences(preferences)
    , m_childFill(ToColor(ChildFolderFill(sysColor(BtnFace))))
    , m_backColour(SysColor(AppWorkspace))
    , m_textColour(SysColor(Window))
{
    // Mouse tracking delivers move events while no button is down, which hovering depends on.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    m_messages.On(shell::RegisteredMessage::Appearance, &CGfxOutBarCtrl::OnAppearance);

    m_hoverTimer.setInterval(100);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CGfxOutBarCtrl::OnHoverTimer);
    m_arrowTimer.setInterval(300);
    connect(&m_arrowTimer, &QTimer::timeout, this, &CGfxOutBarCtrl::OnArrowTimer);
    // The wobble and slide timers get no interval here; SetSelAnimTiming() and
    // AnimateFolderScroll() pass one when they start them.
    connect(&m_wobbleTimer, &QTimer::timeout, this, &CGfxOutBarCtrl::OnWobbleTimer);
    connect(&m_slideTimer, &QTimer::timeout, this, &CGfxOutBarCtrl::OnSlideTimer);

    m_commands.Action(ID_GFX_SMALLICON)->setText(QStringLiteral("Small Icons"));
    m_commands.Action(ID_GFX_LARGEICON)->setText(QStringLiteral("Large Icons"));
    m_commands.OnCommand(ID_GFX_SMALLICON, this, [this] {
        SetSmallIconView(true);
        update();
    });
    m_commands.OnCommand(ID_GFX_LARGEICON, this, [this] {
        SetSmallIconView(false);
        update();
    });
    // Each command is enabled only while the other view is on, so one of the two can be chosen at
    // a time.
    m_commands.OnUpdateCommand(ID_GFX_SMALLICON, [this](QAction& action) { action.setEnabled(!IsSmallIconView()); });
    m_commands.OnUpdateCommand(ID_GFX_LARGEICON, [this](QAction& action) { action.setEnabled(IsSmallIconView()); });
}

CGfxOutBarCtrl::~CGfxOutBarCtrl() = default;

bool CGfxOutBarCtrl::Create(const QRect& rect, QWidget* parent, unsigned flags)
{
    // The flags are stored before OnAppearance() runs, because that call sets or clears fAnimation
    // from the preferences; the small-icon bit stays as passed. Reparenting hides a Qt widget, so
    // show() has to come after setParent().
    m_flags = flags;
    if (parent != nullptr && parent != parentWidget())
        setParent(parent);
    setGeometry(rect);
    show();
    OnAppearance(0, 0);
    return true;
}

const OutBarImageList* CGfxOutBarCtrl::SetImageList(const OutBarImageList* list, int kind)
{
    const OutBarImageList** slot = kind == fSmallIconList ? &m_smallImages
        : kind == fLargeIconList                          ? &m_largeImages
                                                          : nullptr;
    if (slot == nullptr)
        return nullptr;
    const OutBarImageList* previous = *slot;
    *slot = list;
    // Item sizes depend on the images of the current view, so the measured ones are out of date
    // now. Nothing is repainted here.
    Changed();
    return previous;
}

int CGfxOutBarCtrl::AddFolder(const QString& name, std::uint32_t data)
{
    return AddFolderBar(name, nullptr, data);
}

int CGfxOutBarCtrl::AddFolderBar(const QString& name, QWidget* child, std::uint32_t data)
{
    // The child is only stored. It is shown when OpenFolder() opens its folder, and gets its place
    // there or at the next resize.
    m_folders.push_back({ name, data, {}, child });
    Changed();
    return GetFolderCount() - 1;
}

int CGfxOutBarCtrl::InsertItem(int folder, int index, const QString& text, int image, std::uint32_t data)
{
    if (folder < 0 || folder >= GetFolderCount())
        return -1;
    auto& items = m_folders[std::size_t(folder)].items;
    if (index < 0 || index > static_cast<int>(items.size()))
        index = static_cast<int>(items.size());
    items.insert(items.begin() + index, { image, text, data });
    // The selection stays on its item, which moved down.
    if (folder == m_openFolder && m_selectedItem >= index)
        ++m_selectedItem;
    Changed();
    return index;
}

void CGfxOutBarCtrl::RemoveAllItems(int folder)
{
    if (folder < 0 || folder >= GetFolderCount())
        return;
    auto& items = m_folders[std::size_t(folder)].items;
    const bool any = !items.empty();
    items.clear();
    // Selection and hover are indexes into the open folder's items, so they must go when that list
    // is emptied. Clearing another folder leaves them alone.
    if (folder == m_openFolder) {
        m_selectedItem = -1;
        m_hoverItem = -1;
    }
    Changed();
    if (any && folder == m_openFolder)
        update(GetInsideRect().ToQRect());
}

bool CGfxOutBarCtrl::SetItemImage(int folder, int item, int image)
{
    if (folder < 0 || folder >= GetFolderCount())
        return false;
    auto& items = m_folders[std::size_t(folder)].items;
    if (item < 0 || item >= static_cast<int>(items.size()))
        return false;
    items[std::size_t(item)].image = image;
    if (folder == m_openFolder)
        UpdateIcon(item);
    return true;
}

int CGfxOutBarCtrl::GetItemImage(int folder, int item) const
{
    if (folder < 0 || folder >= GetFolderCount())
        return -1;
    const auto& items = m_folders[std::size_t(folder)].items;
    return item >= 0 && item < static_cast<int>(items.size()) ? items[std::size_t(item)].image : -1;
}

void CGfxOutBarCtrl::RemoveFolderByData(std::uint32_t data)
{
    // The position moves on only when nothing was erased, since an erase brings the next folder to
    // the same position. Two neighbours with the same data are therefore both removed.
    for (int position = 0; position < GetFolderCount();) {
        if (m_folders[std::size_t(position)].data != data) {
            ++position;
            continue;
        }
        m_folders.erase(m_folders.begin() + position);
        if (m_openFolder >= position) {
            m_openFolder = position - 1;
            if (m_openFolder < 0)
                m_openFolder = 0;
        }
    }
    m_hoverFolder = -1;
    Changed();
    update();
}

bool CGfxOutBarCtrl::FolderExists(std::uint32_t data) const
{
    return std::any_of(
        m_folders.begin(), m_folders.end(), [data](const CGfxOutBarFolder& folder) { return folder.data == data; });
}

void CGfxOutBarCtrl::SortFolders(const QString& pinned)
{
    QList<QString> names;
    for (const CGfxOutBarFolder& folder : m_folders)
        names.append(folder.name);
    std::vector<CGfxOutBarFolder> sorted;
    sorted.reserve(m_folders.size());
    // The order lists old positions, and each may occur only once because its folder is moved out.
    // An order of 2, 0, 1 puts the third folder first, then the first, then the second.
    for (const int position : SortedFolderOrder(names, pinned))
        sorted.push_back(std::move(m_folders[std::size_t(position)]));
    m_folders = std::move(sorted);
    Changed();
}

int CGfxOutBarCtrl::SetSelFolder(int folder)
{
    if (folder < 0)
        return 0;
    if (folder >= GetFolderCount())
        return GetFolderCount();
    // The folder is opened before the signal goes out, so a receiver that calls GetSelFolder() or
    // GetItemCount() gets the new folder's answers.
    OpenFolder(folder);
    emit Notify(OBN_FOLDERCHANGE, folder);
    update();
    return folder;
}

void CGfxOutBarCtrl::OpenFolder(int folder)
{
    if (QWidget* old = GetFolderChild(m_openFolder))
        old->hide();
    // The slide must be prepared while m_openFolder is still the old folder, because its geometry
    // and its picture of the bar are taken from the current state. The call returns at once and
    // the slide runs on a timer.
    if (folder != m_openFolder && (m_flags & fAnimation) != 0 && m_stepDelay >= 0)
        AnimateFolderScroll(m_openFolder, folder);
    m_openFolder = folder;
    m_firstItem = 0;
    m_selectedItem = -1;
    m_hoverItem = -1;
    if (QWidget* child = GetFolderChild(folder)) {
        child->setGeometry(ChildRect(folder));
        child->show();
    }
}

QRect CGfxOutBarCtrl::ChildRect(int) const
{
    const OutBarRect inside = GetInsideRect();
    // The child leaves a gap of two pixels at the left and top only. An inside rectangle of 100 by
    // 200 at (2, 24) gives a child of 98 by 198 at (4, 26), which reaches the right and bottom
    // edges.
    return QRect(inside.left + 2, inside.top + 2, inside.Width() - 2, inside.Height() - 2);
}

void CGfxOutBarCtrl::PlaceChildren()
{
    for (int folder = 0; folder < GetFolderCount(); ++folder) {
        if (QWidget* child = m_folders[std::size_t(folder)].child)
            child->setGeometry(ChildRect(folder));
    }
}

int CGfxOutBarCtrl::GetItemCount() const
{
    // With no folders m_openFolder is still 0, so this test is what keeps an empty bar from
    // indexing the vector.
    if (m_openFolder >= GetFolderCount())
        return 0;
    return static_cast<int>(m_folders[std::size_t(m_openFolder)].items.size());
}

QString CGfxOutBarCtrl::GetFolderText(int folder) const
{
    if (folder == -1)
        folder = m_openFolder;
    if (folder < 0 || folder >= GetFolderCount())
        return {};
    return m_folders[std::size_t(folder)].name;
}

std::uint32_t CGfxOutBarCtrl::GetFolderData(int folder) const
{
    if (folder == -1)
        folder = m_openFolder;
    if (folder < 0 || folder >= GetFolderCount())
        return 0;
    return m_folders[std::size_t(folder)].data;
}

QWidget* CGfxOutBarCtrl::GetFolderChild(int folder) const
{
    if (folder == -1)
        folder = m_openFolder;
    if (folder < 0 || folder >= GetFolderCount())
        return nullptr;
    // The QPointer becomes null when its widget is deleted, so such a folder answers like a folder
    // of items from then on.
    return m_folders[std::size_t(folder)].child;
}

bool CGfxOutBarCtrl::IsValidItem(int item) const
{
    return item >= 0 && item < GetItemCount();
}

QString CGfxOutBarCtrl::GetItemText(int item) const
{
    return IsValidItem(item) ? m_folders[std::size_t(m_openFolder)].items[std::size_t(item)].text : QString();
}

void CGfxOutBarCtrl::SetItemSelected(int item, bool selected)
{
    if (!IsValidItem(item))
        return;
    m_folders[std::size_t(m_openFolder)].items[std::size_t(item)].selected = selected;
    update(GetInsideRect().ToQRect());
}

bool CGfxOutBarCtrl::IsItemSelected(int item) const
{
    return IsValidItem(item) && m_folders[std::size_t(m_openFolder)].items[std::size_t(item)].selected;
}

void CGfxOutBarCtrl::EnsureVisible(int item)
{
    if (!IsValidItem(item) || GetFolderChild() != nullptr)
        return;
    if (item < m_firstItem) {
        m_firstItem = item;
    } else {
        // The geometry is built anew in each round because it depends on m_firstItem. If the
        // item's bottom lies at 160, 120 and 80 for first items 0, 1 and 2 and the inside ends at
        // 100, the loop stops at 2. An item too tall to fit ends as the first item.
        while (m_firstItem < item) {
            const OutBarGeometry geometry = Geometry();
            if (geometry.ItemRect(item).bottom <= geometry.InsideRect().bottom)
                break;
            ++m_firstItem;
        }
    }
    update(GetInsideRect().ToQRect());
}

std::uint32_t CGfxOutBarCtrl::GetItemData(int item) const
{
    if (!IsValidItem(item))
        return 0;
    return m_folders[std::size_t(m_openFolder)].items[std::size_t(item)].data;
}

void CGfxOutBarCtrl::SetSmallIconView(bool on)
{
    // Scrolling goes back to the top even when the view stays the same, but only a real change
    // repaints here; the menu commands call update() themselves. The early return also guarantees
    // that the toggle below sets the requested view.
    m_firstItem = 0;
    if (IsSmallIconView() == on)
        return;
    m_flags ^= fSmallIcon;
    Changed();
    update(GetInsideRect().ToQRect());
}

void CGfxOutBarCtrl::ResetColors()
{
    m_backColour = SysColor(AppWorkspace);
    m_textColour = SysColor(Window);
    update();
}

void CGfxOutBarCtrl::SetFolderAnimation(bool on)
{
    if (on)
        m_flags |= fAnimation;
    else
        m_flags &= ~unsigned(fAnimation);
}

void CGfxOutBarCtrl::SetSelAnimTiming(int period)
{
    if (period > 0)
        m_wobbleTimer.start(period);
    else
        m_wobbleTimer.stop();
    // The period is also the switch for drawing: DrawAnimItem() does nothing while it is 0 or
    // less. EnableSelAnimation() passes 200 or -1.
    m_animationPeriod = period;
}

qint64 CGfxOutBarCtrl::OnAppearance(qint64, qint64)
{
    // Without a source the default preferences go through the same steps. The two message
    // arguments are not used, which is why Create() can pass zeros.
    const ChooserPreferences preferences
        = m_preferences != nullptr ? m_preferences->GetChooserPreferences() : ChooserPreferences {};
    const ChooserColours colours = ResolveChooserColours(preferences);
    SetBackColor(ToColor(colours.background));
    SetTextColor(ToColor(colours.text));
    update();
    EnableSelAnimation(preferences.animate);
    SetFolderAnimation(preferences.smoothScroll);
    return 0;
}

void CGfxOutBarCtrl::Changed()
{
    ++m_revision;
}

QSize CGfxOutBarCtrl::ImageSize(const CGfxOutBarItem& item) const
{
    const OutBarImageList* images = CurrentImages();
    // The answer for a missing image is an invalid size, for which isEmpty() is true. The drawing
    // code tests that before it calls at(), so a bad image number never reaches the list.
    if (images == nullptr || item.image < 0 || item.image >= images->size())
        return {};
    return images->at(item.image).deviceIndependentSize().toSize();
}

const QList<OutBarItemSize>& CGfxOutBarCtrl::ItemSizes(int insideWidth) const
{
    SizeCache& cache = m_sizeCache;
    // Measuring text is costly and Geometry() is built often, so the sizes are kept until the
    // folder, view, width or revision differs. The returned reference is to the cache itself, and
    // a later call with another key overwrites it.
    if (cache.folder == m_openFolder && cache.small == IsSmallIconView() && cache.insideWidth == insideWidth
        && cache.revision == m_revision)
        return cache.sizes;
    cache = { m_openFolder, IsSmallIconView(), insideWidth, m_revision, {} };
    if (m_openFolder >= GetFolderCount())
        return cache.sizes;
    const QFontMetrics metrics(font());
    for (const CGfxOutBarItem& item : m_folders[std::size_t(m_openFolder)].items) {
        QSize label;
        if (!item.text.isNull()) {
            // A small-icon label is one line of any width. A large-icon label wraps at the inside
            // width, and the height of 0 does not limit it, since boundingRect() grows downwards
            // as needed.
            label = IsSmallIconView()
                ? QSize(metrics.horizontalAdvance(item.text), metrics.height())
                : metrics.boundingRect(QRect(0, 0, insideWidth, 0), Qt::AlignHCenter | Qt::TextWordWrap, item.text)
                      .size();
        }
        cache.sizes.append({ ImageSize(item), label });
    }
    return cache.sizes;
}

OutBarGeometry CGfxOutBarCtrl::Geometry() const
{
    const OutBarRect client = OutBarRect::FromQRect(rect());
    // Wrapped labels need the inside width before they can be measured, so a first geometry
    // without item sizes supplies it and the second one gets the sizes.
    const OutBarGeometry bare(client, GetFolderCount(), m_openFolder, IsSmallIconView(), m_firstItem, {});
    return OutBarGeometry(
        client, GetFolderCount(), m_openFolder, IsSmallIconView(), m_firstItem, ItemSizes(bare.InsideRect().Width()));
}

bool CGfxOutBarCtrl::GetFolderRect(int folder, OutBarRect& rect) const
{
    // Folder buttons do not depend on the items, so fixed values stand in for view, scrolling and
    // sizes and no label is measured. GetInsideRect() does the same.
    return OutBarGeometry(OutBarRect::FromQRect(this->rect()), GetFolderCount(), m_openFolder, true, 0, {})
        .FolderRect(folder, rect);
}

OutBarRect CGfxOutBarCtrl::GetInsideRect() const
{
    return OutBarGeometry(OutBarRect::FromQRect(rect()), GetFolderCount(), m_openFolder, true, 0, {}).InsideRect();
}

OutBarRect CGfxOutBarCtrl::GetItemRect(int item) const
{
    return IsValidItem(item) ? Geometry().ItemRect(item) : OutBarRect {};
}

OutBarRect CGfxOutBarCtrl::GetIconRect(int item) const
{
    return IsValidItem(item) ? Geometry().IconRect(item) : OutBarRect {};
}

std::pair<int, int> CGfxOutBarCtrl::GetVisibleRange() const
{
    return Geometry().VisibleRange();
}

OutBarGeometry::Hit CGfxOutBarCtrl::HitTest(QPoint point, int& index) const
{
    // An arrow takes part only while it is shown. Its rectangle is the one PaintState() stored
    // when it last painted.
    return Geometry().HitTest(
        point, index, m_upArrowShown ? &m_upArrow : nullptr, m_downArrowShown ? &m_downArrow : nullptr);
}

bool CGfxOutBarCtrl::event(QEvent* event)
{
    // Registered messages are tried first; an event that Dispatch() reports as handled does not
    // reach QWidget.
    return m_messages.Dispatch(event) || QWidget::event(event);
}

void CGfxOutBarCtrl::resizeEvent(QResizeEvent* event)
{
    // The stored arrow rectangles belong to the old size, so the arrows cannot be hit until the
    // next paint places them again.
    m_upArrowShown = false;
    m_downArrowShown = false;
    QWidget::resizeEvent(event);
    PlaceChildren();
}

bool CGfxOutBarCtrl::FocusInside() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus on the bar itself does not count, only focus on a widget below it in the same window.
    return focus != nullptr && focus != this && isAncestorOf(focus);
}

QColor CGfxOutBarCtrl::FaceColour(int index) const
{
    return SysColor(index);
}

void CGfxOutBarCtrl::ShowContextMenu(const QPoint& globalPosition)
{
    CImagePopupMenu menu(this);
    // Filling is virtual, so a derived bar can offer other entries. The command states are brought
    // up to date before the menu opens, through the same m_commands that holds the update
    // handlers.
    FillContextMenu(menu);
    menu.LoadToolbarImages(IDR_CHOOSER_VIEW);
    menu.RemapMenu(&menu);
    menu.UpdateCommandStates(&menu, m_commands);
    menu.TrackPopupMenu(globalPosition, m_commands);
}

void CGfxOutBarCtrl::FillContextMenu(CImagePopupMenu& menu)
{
    for (const int command : { ID_GFX_SMALLICON, ID_GFX_LARGEICON })
        menu.AppendMenu(command, m_commands.Action(command)->text());
}

} // namespace tw::ui

/*
 * Puts the owner's consent between the user's action and the base outlook bar. Opening a folder,
 * pressing an item and clicking it each go through Ask, and the base class acts only after a yes.
 * The other overrides supply colours, item frames and child rectangles from the inset, the paint
 * options and the colour table, so their setters trigger a repaint. The two menu commands both end
 * in ChooseView, which switches the view and records it.
 */
#include "console/ui/CMyXTOutBarCtrl.h"

#include "console/base/SettingsStore.h"
#include "console/ui/CImagePopupMenu.h"
#include "console/ui/DrawingHelpers.h"
#include "console/ui/KitColors.h"
#include "platform/syscolors/SysColors.h"

#include <QPainter>

namespace tw::ui {

CMyXTOutBarCtrl::CMyXTOutBarCtrl(
    OutBarSharedState& shared, const ChooserPreferencesSource* preferences, SettingsStore* store, QWidget* parent)
    : CGfxOutBarCtrl(shared, preferences, parent)
    , m_store(store)
    , m_colours(&ClassicKitColors())
{
    Commands().Action(XT_IDC_LARGEICON)->setText(QStringLiteral("Lar&ge Icons"));
    Commands().Action(XT_IDC_SMALLICON)->setText(QStringLiteral("S&mall Icons"));
    Commands().OnCommand(XT_IDC_LARGEICON, this, [this] { ChooseView(false); });
    Commands().OnCommand(XT_IDC_SMALLICON, this, [this] { ChooseView(true); });
}

void CMyXTOutBarCtrl::SetInset(int x, int y)
{
    m_insetX = x;
    m_insetY = y;
    // Child windows take their place from ChildRect, which reads the inset, so they are placed
    // again after both values are stored.
    PlaceChildren();
    update();
}

void CMyXTOutBarCtrl::SetKitColors(const KitColors* colours)
{
    // Null falls back to the classic table, so m_colours can be used everywhere without a check.
    m_colours = colours != nullptr ? colours : &ClassicKitColors();
    update();
}

void CMyXTOutBarCtrl::SetPaintOption1(int on)
{
    m_paintOption1 = on != 0;
    update();
}

void CMyXTOutBarCtrl::SetPaintOption2(int on)
{
    m_paintOption2 = on != 0;
    update();
}

QColor CMyXTOutBarCtrl::ItemAreaColour() const
{
    return m_paintOption2 ? m_colours->GetColor(tw::syscolors::BtnFace) : GetBackColor();
}

QColor CMyXTOutBarCtrl::FaceColour(int index) const
{
    return m_colours->GetColor(index);
}

bool CMyXTOutBarCtrl::IsInsetFolder(int folder) const
{
    // Inset folders are listed by their folder data, not by index; the range check comes first so
    // that GetFolderData gets a valid index.
    return folder >= 0 && folder < GetFolderCount() && m_insetFolders.contains(GetFolderData(folder));
}

// Returns the folder now open: the requested one after consent, or the current one when the index
// is out of range or the owner refuses.
int CMyXTOutBarCtrl::SetSelFolder(int folder)
{
    if (folder < 0 || folder >= GetFolderCount())
        return GetSelFolder();
    if (!Ask(OBN_XT_FOLDERCHANGE, { folder, -1, -1, 1, GetFolderText(folder) }))
        return GetSelFolder();
    OpenFolder(folder);
    update();
    return folder;
}

bool CMyXTOutBarCtrl::Ask(int code, const NotifyRecord& record)
{
    // Anything but exactly 1 counts as a refusal, including 2 or a missing query.
    return m_ownerQuery && m_ownerQuery(kNotifyMessage, code, record) == 1;
}

bool CMyXTOutBarCtrl::MayPressItem(int item)
{
    return Ask(OBN_XT_MAYCHOOSEITEM, { item, -1, -1, 1, GetItemText(item) });
}

void CMyXTOutBarCtrl::ItemClicked(int item)
{
    // This is a second question after the one in MayPressItem, so an owner can allow the press and
    // still refuse the click.
    if (Ask(OBN_XT_ITEMCLICK, { item, -1, -1, 1, GetItemText(item) }))
        CGfxOutBarCtrl::ItemClicked(item);
}

void CMyXTOutBarCtrl::PaintItemMarks(QPainter& painter, const OutBarGeometry& geometry) const
{
    const auto [first, last] = geometry.VisibleRange();
    // The visible range includes its last item, hence the <= in the loop.
    for (int item = first; item <= last; ++item) {
        if (IsItemSelected(item)) {
            const QRect frame = geometry.IconRect(item).ToQRect().adjusted(-2, -2, 2, 2);
            Draw3dRect(painter, frame, FaceColour(tw::syscolors::BtnShadow), FaceColour(tw::syscolors::BtnHighlight));
        }
    }
}

QRect CMyXTOutBarCtrl::ChildRect(int folder) const
{
    QRect rect = GetInsideRect().ToQRect();
    // The margin comes off both sides: an inset of (3, 2) makes the child 6 narrower and 4 lower.
    if (IsInsetFolder(folder))
        rect.adjust(m_insetX, m_insetY, -m_insetX, -m_insetY);
    return rect;
}

void CMyXTOutBarCtrl::FillContextMenu(CImagePopupMenu& menu)
{
    for (const int command : { XT_IDC_LARGEICON, XT_IDC_SMALLICON })
        menu.AppendMenu(command, Commands().Action(command)->text());
}

void CMyXTOutBarCtrl::ChooseView(bool small)
{
    SetSmallIconView(small);
    update();
    // The key ends in the folder data, so the choice stays with the folder even if its index
    // changes.
    if (m_store != nullptr)
        m_store->SetBool(QStringLiteral("Settings::SmallIconView::%1").arg(GetFolderData()), small);
}

} // namespace tw::ui

#include "console/ui/CMyXTOutBarCtrl.h"

#include "console/base/SettingsStore.h"

#include <QMenu>

namespace tw::ui {

CMyXTOutBarCtrl::CMyXTOutBarCtrl(
    OutBarSharedState& shared, const ChooserPreferencesSource* preferences, SettingsStore* store, QWidget* parent)
    : CGfxOutBarCtrl(shared, preferences, parent)
    , m_store(store)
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
    PlaceChildren();
    update();
}

bool CMyXTOutBarCtrl::IsInsetFolder(int folder) const
{
    return folder >= 0 && folder < GetFolderCount() && m_insetFolders.contains(GetFolderData(folder));
}

int CMyXTOutBarCtrl::SetSelFolder(int folder)
{
    if (folder < 0 || folder >= GetFolderCount())
        return GetSelFolder();
    const FolderChange change { folder, -1, -1, 1, GetFolderText(folder) };
    if (!m_ownerQuery || m_ownerQuery(kNotifyMessage, OBN_XT_FOLDERCHANGE, change) != 1)
        return GetSelFolder();
    OpenFolder(folder);
    update();
    return folder;
}

QRect CMyXTOutBarCtrl::ChildRect(int folder) const
{
    QRect rect = GetInsideRect().ToQRect();
    if (IsInsetFolder(folder))
        rect.adjust(m_insetX, m_insetY, -m_insetX, -m_insetY);
    return rect;
}

void CMyXTOutBarCtrl::FillContextMenu(QMenu& menu)
{
    menu.addAction(Commands().Action(XT_IDC_LARGEICON));
    menu.addAction(Commands().Action(XT_IDC_SMALLICON));
}

void CMyXTOutBarCtrl::ChooseView(bool small)
{
    SetSmallIconView(small);
    update();
    if (m_store != nullptr)
        m_store->SetBool(QStringLiteral("Settings::SmallIconView::%1").arg(GetFolderData()), small);
}

} // namespace tw::ui

/*
 * Binds the fields of a remote desktop definition to numeric line codes and hands that table to
 * the base store when the list is constructed. Beyond the table, the list supplies the starting
 * values of a new definition and a way to blank the passwords of its entries.
 */
#include "console/tools/RemoteDesktopList.h"

#include "console/scripts/LineValues.h"

namespace tw::tools {

namespace remote_desktop_list {

using Fields = definitions::FieldTable<CRemoteDesktopDef>;

// The calls are chained in the order of the file's lines, not by code: 119 follows 100, and 121
// stands between 111 and 112. Sorting them would change the file layout, and renumbering a code
// would cut the field off from files already saved.
Fields fields(const SealedSecret& secret)
{
    Fields table(scripts::LeadingDecimal);
    // List fields pair their getter with an adder instead of a setter, because each element has
    // its own line and reading must append rather than replace.
    table.Lines(100, &CRemoteDesktopDef::GetAccessList, &CRemoteDesktopDef::AddAccessEntry)
        .Number(119, &CRemoteDesktopDef::GetConnectMode, &CRemoteDesktopDef::SetConnectMode)
        .Flag(101, &CRemoteDesktopDef::GetAllowCopyRect, &CRemoteDesktopDef::SetAllowCopyRect)
        .Lines(102, &CRemoteDesktopDef::GetDescription, &CRemoteDesktopDef::AddDescriptionLine)
        .Flag(103, &CRemoteDesktopDef::GetDeiconifyOnBell, &CRemoteDesktopDef::SetDeiconifyOnBell)
        .Flag(104, &CRemoteDesktopDef::GetDisableClipboard, &CRemoteDesktopDef::SetDisableClipboard)
        .Number(105, &CRemoteDesktopDef::GetSpareNumber, &CRemoteDesktopDef::SetSpareNumber)
        .Number(106, &CRemoteDesktopDef::GetPreferredEncoding, &CRemoteDesktopDef::SetPreferredEncoding)
        .Text(107, &CRemoteDesktopDef::GetFolder, &CRemoteDesktopDef::SetFolder)
        .Flag(108, &CRemoteDesktopDef::GetFullScreen, &CRemoteDesktopDef::SetFullScreen)
        .Text(109, &CRemoteDesktopDef::GetAddress, &CRemoteDesktopDef::SetAddress)
        .Flag(110, &CRemoteDesktopDef::GetEmulateThreeButtons, &CRemoteDesktopDef::SetEmulateThreeButtons)
        .Flag(111, &CRemoteDesktopDef::GetSwapMouseButtons, &CRemoteDesktopDef::SetSwapMouseButtons)
        .Secret(121, &CRemoteDesktopDef::GetPassword, &CRemoteDesktopDef::SetPassword, secret)
        .Flag(112, &CRemoteDesktopDef::GetEightBitPixels, &CRemoteDesktopDef::SetEightBitPixels)
        .Flag(120, &CRemoteDesktopDef::GetScale, &CRemoteDesktopDef::SetScale)
        .Number(113, &CRemoteDesktopDef::GetScaleDenominator, &CRemoteDesktopDef::SetScaleDenominator)
        .Number(114, &CRemoteDesktopDef::GetScaleNumerator, &CRemoteDesktopDef::SetScaleNumerator)
        .Flag(115, &CRemoteDesktopDef::GetShared, &CRemoteDesktopDef::SetShared)
        .Text(116, &CRemoteDesktopDef::GetTitle, &CRemoteDesktopDef::SetTitle)
        .Flag(117, &CRemoteDesktopDef::GetSpareFlag, &CRemoteDesktopDef::SetSpareFlag)
        .Flag(118, &CRemoteDesktopDef::GetViewOnly, &CRemoteDesktopDef::SetViewOnly);
    return table;
}

} // namespace remote_desktop_list

CRemoteDesktopList::CRemoteDesktopList(definitions::CDefinitionServices& services, SealedSecret secret)
    : CDefinitionStore(services, kKind, remote_desktop_list::fields(secret))
{
}

void CRemoteDesktopList::MaskPasswords()
{
    // The loop takes references, so the passwords are wiped in this list's own entries. Call it on
    // a copy of the list, not on the one that still has to be saved for the user.
    for (CRemoteDesktopDef& entry : Entries())
        entry.SetPassword(QString());
}

void CRemoteDesktopList::PrepareNew(CRemoteDesktopDef& definition) const
{
    definition.InitNew(GetServices().GetSessionUserName(), GetServices().Now());
}

} // namespace tw::tools

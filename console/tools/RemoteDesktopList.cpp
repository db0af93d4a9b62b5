#include "console/tools/RemoteDesktopList.h"

#include "console/scripts/LineValues.h"

namespace tw::tools {

CRemoteDesktopList::CRemoteDesktopList(definitions::CDefinitionServices& services, SealedSecret secret)
    : CDefinitionStore(
        services, definitions::kRemoteDesktops, kContents, "remote desktop", 25000, FolderOrder::SortedUnique)
    , m_secret(std::move(secret))
{
}

void CRemoteDesktopList::MaskPasswords()
{
    for (CRemoteDesktopDef& entry : Entries())
        entry.SetPassword(QString());
}

void CRemoteDesktopList::WriteEntry(const CRemoteDesktopDef& d, QStringList& lines, qsizetype& index) const
{
    WriteStrings(100, d.GetAccessList(), lines, index);
    WriteUInt(119, d.GetConnectMode(), lines, index);
    WriteUInt(101, d.GetAllowCopyRect() ? 1 : 0, lines, index);
    WriteStrings(102, d.GetDescription(), lines, index);
    WriteUInt(103, d.GetDeiconifyOnBell() ? 1 : 0, lines, index);
    WriteUInt(104, d.GetDisableClipboard() ? 1 : 0, lines, index);
    WriteUInt(105, d.GetSpareNumber(), lines, index);
    WriteUInt(106, d.GetPreferredEncoding(), lines, index);
    WriteString(107, d.GetFolder(), lines, index);
    WriteUInt(108, d.GetFullScreen() ? 1 : 0, lines, index);
    WriteString(109, d.GetAddress(), lines, index);
    WriteUInt(110, d.GetEmulateThreeButtons() ? 1 : 0, lines, index);
    WriteUInt(111, d.GetSwapMouseButtons() ? 1 : 0, lines, index);
    WriteString(121, m_secret.Seal(d.GetPassword()), lines, index);
    WriteUInt(112, d.GetEightBitPixels() ? 1 : 0, lines, index);
    WriteUInt(120, d.GetScale() ? 1 : 0, lines, index);
    WriteUInt(113, d.GetScaleDenominator(), lines, index);
    WriteUInt(114, d.GetScaleNumerator(), lines, index);
    WriteUInt(115, d.GetShared() ? 1 : 0, lines, index);
    WriteString(116, d.GetTitle(), lines, index);
    WriteUInt(117, d.GetSpareFlag() ? 1 : 0, lines, index);
    WriteUInt(118, d.GetViewOnly() ? 1 : 0, lines, index);
}

void CRemoteDesktopList::ReadEntryLine(CRemoteDesktopDef& d, int code, const QString& value) const
{
    const std::uint32_t number = scripts::LeadingDecimal(value);
    switch (code) {
    case 100:
        d.AddAccessEntry(value);
        break;
    case 102:
        d.AddDescriptionLine(value);
        break;
    case 107:
        d.SetFolder(value);
        break;
    case 109:
        d.SetAddress(value);
        break;
    case 116:
        d.SetTitle(value);
        break;
    case 121:
        d.SetPassword(m_secret.Open(value));
        break;
    case 101:
        d.SetAllowCopyRect(number != 0);
        break;
    case 103:
        d.SetDeiconifyOnBell(number != 0);
        break;
    case 104:
        d.SetDisableClipboard(number != 0);
        break;
    case 108:
        d.SetFullScreen(number != 0);
        break;
    case 110:
        d.SetEmulateThreeButtons(number != 0);
        break;
    case 111:
        d.SetSwapMouseButtons(number != 0);
        break;
    case 112:
        d.SetEightBitPixels(number != 0);
        break;
    case 115:
        d.SetShared(number != 0);
        break;
    case 117:
        d.SetSpareFlag(number != 0);
        break;
    case 118:
        d.SetViewOnly(number != 0);
        break;
    case 120:
        d.SetScale(number != 0);
        break;
    case 105:
        d.SetSpareNumber(number);
        break;
    case 106:
        d.SetPreferredEncoding(number);
        break;
    case 113:
        d.SetScaleDenominator(number);
        break;
    case 114:
        d.SetScaleNumerator(number);
        break;
    case 119:
        d.SetConnectMode(number);
        break;
    default:
        break;
    }
}

void CRemoteDesktopList::PrepareNew(CRemoteDesktopDef& definition) const
{
    definition.InitNew(GetServices().GetSessionUserName(), GetServices().Now());
}

} // namespace tw::tools

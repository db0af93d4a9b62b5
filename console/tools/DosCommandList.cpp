#include "console/tools/DosCommandList.h"

#include "console/scripts/LineValues.h"

namespace tw::tools {

CDosCommandList::CDosCommandList(definitions::CDefinitionServices& services)
    : CDefinitionStore(services, definitions::kDosCommands, kContents, "DOS command", 2500, FolderOrder::SortedUnique)
{
}

void CDosCommandList::WriteEntry(const CDosCommandDef& d, QStringList& lines, qsizetype& index) const
{
    WriteStrings(100, d.GetAccessList(), lines, index);
    WriteString(101, d.GetApplication(), lines, index);
    WriteString(102, d.GetArguments(), lines, index);
    WriteStrings(103, d.GetDescription(), lines, index);
    WriteString(104, d.GetFolder(), lines, index);
    WriteUInt(106, d.GetWait() ? 1 : 0, lines, index);
    WriteString(107, d.GetStartFolder(), lines, index);
    WriteString(105, d.GetTitle(), lines, index);
}

void CDosCommandList::ReadEntryLine(CDosCommandDef& d, int code, const QString& value) const
{
    switch (code) {
    case 100:
        d.AddAccessEntry(value);
        break;
    case 103:
        d.AddDescriptionLine(value);
        break;
    case 101:
        d.SetApplication(value);
        break;
    case 102:
        d.SetArguments(value);
        break;
    case 104:
        d.SetFolder(value);
        break;
    case 105:
        d.SetTitle(value);
        break;
    case 107:
        d.SetStartFolder(value);
        break;
    case 106:
        d.SetWait(scripts::LeadingDecimal(value) != 0);
        break;
    default:
        break;
    }
}

void CDosCommandList::PrepareNew(CDosCommandDef& definition) const
{
    definition.InitNew(GetServices().GetSessionUserName(), GetServices().Now());
}

} // namespace tw::tools

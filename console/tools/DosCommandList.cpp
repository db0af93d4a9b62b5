/*
 * Binds the fields of a DOS command record to the numeric codes of its file lines and fills in a
 * new record before it is edited.
 */
#include "console/tools/DosCommandList.h"

#include "console/scripts/LineValues.h"

namespace tw::tools {

namespace dos_command_list {

using Fields = definitions::FieldTable<CDosCommandDef>;

Fields fields()
{
    Fields table(scripts::LeadingDecimal);
    // Lines pairs a getter for the whole list with an adder for one element, so a comment of three
    // lines takes three lines under 103. Title 105 stands last, out of number order, as in the
    // line order the header gives.
    table.Lines(100, &CDosCommandDef::GetAccessList, &CDosCommandDef::AddAccessEntry)
        .Text(101, &CDosCommandDef::GetApplication, &CDosCommandDef::SetApplication)
        .Text(102, &CDosCommandDef::GetArguments, &CDosCommandDef::SetArguments)
        .Lines(103, &CDosCommandDef::GetDescription, &CDosCommandDef::AddDescriptionLine)
        .Text(104, &CDosCommandDef::GetFolder, &CDosCommandDef::SetFolder)
        .Flag(106, &CDosCommandDef::GetWait, &CDosCommandDef::SetWait)
        .Text(107, &CDosCommandDef::GetStartFolder, &CDosCommandDef::SetStartFolder)
        .Text(105, &CDosCommandDef::GetTitle, &CDosCommandDef::SetTitle);
    return table;
}

} // namespace dos_command_list

CDosCommandList::CDosCommandList(definitions::CDefinitionServices& services)
    : CDefinitionStore(services, kKind, dos_command_list::fields())
{
}

void CDosCommandList::PrepareNew(CDosCommandDef& definition) const
{
    definition.InitNew(GetServices().GetSessionUserName(), GetServices().Now());
}

} // namespace tw::tools

/*
 * Answers the filter editors' questions that draw on several of the context's services.
 */
#include "console/alarms/ui/FilterEditorContext.h"

#include "console/core/SessionPrivileges.h"
#include "console/customdisplay/CusDspList.h"
#include "console/mappings/Mappings.h"

namespace tw::alarms {

bool FilterEditorContext::CanDefineFilters() const
{
    return privileges.HasPrivilege(shell::Privilege::DefineFilters);
}

QList<customdisplay::CCusDspList*> FilterEditorContext::CustomDisplayLists() const
{
    // The pointers are borrowed from the context's objects and none is null; with 2 mappings the
    // result has 3 entries.
    QList<customdisplay::CCusDspList*> lists { &customDisplays };
    for (int i = 0; i < mappings.GetCount(); ++i)
        lists.append(&mappings.GetAt(i).GetCustomDisplays());
    return lists;
}

} // namespace tw::alarms

/*
 * Answers privilege questions for the wizard's pages by passing them to the session's privileges.
 */
#include "console/alarms/ui/AlarmEditorContext.h"

#include "console/core/SessionPrivileges.h"

namespace tw::alarms {

bool AlarmEditorContext::HasPrivilege(shell::Privilege privilege) const
{
    return editors.privileges.HasPrivilege(privilege);
}

} // namespace tw::alarms

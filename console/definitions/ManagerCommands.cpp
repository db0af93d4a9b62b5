/*
 * Works out which manager commands are enabled from a snapshot of the manager's state, and sorts
 * each command id into an enabled or a disabled list. It keeps nothing between calls.
 */
#include "console/definitions/ManagerCommands.h"

#include <utility>

namespace tw::definitions {

ManagerCommandStates ManagerCommandStatesFor(const ManagerState& state)
{
    // A command absent from this table would land in neither list, so a new id needs a row here.
    // With two entries selected and all rights given, Delete and Copy are enabled but Properties
    // is not, as it needs exactly one.
    const std::pair<int, bool> table[] = {
        { ID_DEFS_NEW, state.canCreate },
        { ID_DEFS_COPY, state.canCreate && state.entrySelected },
        { ID_DEFS_DELETE, state.canDelete && state.entrySelected },
        { ID_DEFS_PROPERTIES, state.canEdit && state.oneEntrySelected },
        { ID_DEFS_SAVE, state.canEdit && state.modified },
        { ID_DEFS_TO_FILE, false },
        { ID_DEFS_FROM_FILE, false },
        { ID_DEFS_FROM_USER, false },
        { ID_DEFS_FROM_ARCHIVE, false },
        { ID_DEFS_TEST, false },
        { ID_DEFS_SEND_MAIL, false },
        { ID_DEFS_ACCESS, false },
        { ID_DEFS_EXPORT_LIST, false },
        { ID_DEFS_RELEASE_NOTES, false },
        { ID_DEFS_USER_GUIDE, false },
        { ID_DEFS_COVER_PAGE, false },
        { ID_DEFS_CUSTOM_CODE, false },
        { ID_DEFS_TRACK_CHANGES, false },
    };
    ManagerCommandStates states;
    for (const auto& [command, enabled] : table)
        (enabled ? states.enabled : states.disabled).append(command);
    return states;
}

} // namespace tw::definitions

#pragma once
// What the filter editors use besides the filter: the message boxes, the
// session's privileges (right 7 "Define Filters" opens the criteria
// buttons), the definition services (the user and the time of the comment
// stamps), the user's custom displays and the library mappings (the display
// titles the displays page offers and the column titles the criteria dialog
// offers), the access-control list dialog (none: the access button stays
// disabled), whether the console runs its simple interface ("-sui": the
// criteria dialog offers only "Custom" displays) and the stores of the
// dialogs' choices and geometry (null: nothing kept). All must outlive
// the dialogs. UI thread only.

#include "console/definitions/DefinitionsManager.h"
#include "console/definitions/ui/AccessListControls.h"

#include <QList>

#include <optional>

namespace tw {
class MessageBoxPresenter;
class SettingsStore;
} // namespace tw
namespace tw::customdisplay {
class CCusDspList;
}
namespace tw::definitions {
class CDefinitionServices;
class CMappings;
} // namespace tw::definitions
namespace tw::shell {
class SessionPrivileges;
}

namespace tw::alarms {

struct FilterEditorContext {
    MessageBoxPresenter& boxes;
    const shell::SessionPrivileges& privileges;
    const definitions::CDefinitionServices& definitions;
    customdisplay::CCusDspList& customDisplays;
    definitions::CMappings& mappings;
    definitions::AccessListEditor accessEditor;
    bool simpleUi = false;
    SettingsStore* settings = nullptr;
    SettingsStore* geometry = nullptr;
    // How the display's wizards store what they make: the definitions
    // manager's locks, boxes and waits. The wizards need it.
    std::optional<definitions::DefinitionsManager::Context> store;

    // Whether the session may define filters.
    bool CanDefineFilters() const;
    // The user's custom displays, then those of each mapping in order.
    QList<customdisplay::CCusDspList*> CustomDisplayLists() const;
};

} // namespace tw::alarms

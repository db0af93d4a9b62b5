/*
 * Defines the rows from which the Add dialogs work; value(0) gives an empty text for an entry
 * without comment or description lines.
 */
#include "console/tools/ui/AddToolDefinitionsKinds.h"

namespace tw::tools {

// The one row with a function that changes the parsed list; the others pass null there.
const definitions::AddKindRow<CTelnetDefList> kAddTelnetClients { 13, "Telnet Clients", false,
    [](const CTelnetDefList& store, int index) { return store.GetAt(index).GetComment().value(0); },
    [](CTelnetDefList& store) { store.MaskSensitiveReplies(); } };

const definitions::AddKindRow<CRemoteDesktopList> kAddRemoteDesktops { 16, "Remote Desktops", false,
    [](const CRemoteDesktopList& store, int index) { return store.GetAt(index).GetDescription().value(0); }, nullptr };

const definitions::AddKindRow<CDosCommandList> kAddDosCommands { 17, "DOS Commands", false,
    [](const CDosCommandList& store, int index) { return store.GetAt(index).GetDescription().value(0); }, nullptr };

} // namespace tw::tools

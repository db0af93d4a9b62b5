#pragma once
// The Add dialogs of the network tools' kinds: telnet clients (13), whose
// sensitive entries are masked as soon as they are parsed, remote desktops
// (16) and DOS commands (17), each a row of CAddDefinitionsFor and an alias
// under the dialog's own name.

#include "console/definitions/ui/AddDefinitionsFor.h"

#include "console/tools/DosCommandList.h"
#include "console/tools/RemoteDesktopList.h"
#include "console/tools/TelnetDefList.h"

namespace tw::tools {

extern const definitions::AddKindRow<CTelnetDefList> kAddTelnetClients;
extern const definitions::AddKindRow<CRemoteDesktopList> kAddRemoteDesktops;
extern const definitions::AddKindRow<CDosCommandList> kAddDosCommands;

using CAddTelnetClientsDlg = definitions::CAddDefinitionsFor<CTelnetDefList>;
using CAddRemoteDesktopsDlg = definitions::CAddDefinitionsFor<CRemoteDesktopList>;
using CAddDosCommandsDlg = definitions::CAddDefinitionsFor<CDosCommandList>;

} // namespace tw::tools

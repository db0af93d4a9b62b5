/* The Perl functions of the module. Each topic's functions are in
 * xs/<Topic>.xsh; every function takes its arguments as (...) and starts
 * with a CallFrame, which locks the module and checks the usage. The work is
 * done by the C++ of src/<topic>/. The bootstrap (src/perl/Boot.cpp) chains
 * to this module's generated registration after the version check. */
#include "agentmodule/src/perl/PerlApi.h"

#include "agentmodule/src/accounts/AccountChanges.h"
#include "agentmodule/src/accounts/AccountCreation.h"
#include "agentmodule/src/accounts/AccountQueries.h"
#include "agentmodule/src/accounts/DialIn.h"
#include "agentmodule/src/accounts/Groups.h"
#include "agentmodule/src/accounts/Policies.h"
#include "agentmodule/src/accounts/UserRights.h"
#include "agentmodule/src/core/AnsiText.h"
#include "agentmodule/src/cluster/Cluster.h"
#include "agentmodule/src/eventlog/EventLogHandles.h"
#include "agentmodule/src/eventlog/EventSearch.h"
#include "agentmodule/src/eventlog/ModuleEventLogs.h"
#include "agentmodule/src/jobs/ScheduledJobs.h"
#include "agentmodule/src/logons/LoggedOnUsers.h"
#include "common/text/DecimalText.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PendingHandle.h"
#include "agentmodule/src/files/Drives.h"
#include "agentmodule/src/files/FileFacts.h"
#include "agentmodule/src/files/Paths.h"
#include "agentmodule/src/files/VersionResource.h"
#include "agentmodule/src/helperlibs/DefragCalls.h"
#include "agentmodule/src/helperlibs/Exchange55Calls.h"
#include "agentmodule/src/helperlibs/ExchangeCalls.h"
#include "agentmodule/src/helperlibs/FileSecurityCalls.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "agentmodule/src/helperlibs/LdapCalls.h"
#include "agentmodule/src/helperlibs/NetwareCalls.h"
#include "agentmodule/src/helperlibs/NotesCalls.h"
#include "agentmodule/src/helperlibs/SapCalls.h"
#include "agentmodule/src/helperlibs/SecureCalls.h"
#include "agentmodule/src/helperlibs/SnmpCalls.h"
#include "agentmodule/src/helperlibs/SupportCalls.h"
#include "agentmodule/src/core/Hello.h"
#include "agentmodule/src/machine/MachineFacts.h"
#include "agentmodule/src/machine/PingIcmp.h"
#include "agentmodule/src/machine/ShutdownRequest.h"
#include "agentmodule/src/odbc/OdbcDatabase.h"
#include "agentmodule/src/perfdata/PerfData.h"
#include "agentmodule/src/printers/Printers.h"
#include "agentmodule/src/sessions/TerminalSessions.h"
#include "agentmodule/src/odbc/OdbcRecordReader.h"
#include "agentmodule/src/odbc/OptionsCache.h"
#include "agentmodule/src/odbc/RecordsCollector.h"
#include "agentmodule/src/perl/CallFrame.h"
#include "agentmodule/src/perl/InterpreterState.h"
#include "agentmodule/src/perl/PerlOutput.h"
#include "agentmodule/src/perl/PerlValues.h"
#include "agentmodule/src/processes/ProcessControl.h"
#include "agentmodule/src/processes/ProcessList.h"
#include "agentmodule/src/registry/RegistryConvenience.h"
#include "agentmodule/src/registry/RegistryMirror.h"
#include "agentmodule/src/registry/RegistryNotify.h"
#include "agentmodule/src/services/ServiceFunctions.h"
#include "agentmodule/src/services/SystemdServices.h"
#include "agentmodule/src/shares/Shares.h"
#include "common/text/StringUtilities.h"
#include "platform/accounts/LocalAccounts.h"
#include "platform/hostinfo/PlatformIdentity.h"
#include "platform/sessions/LogindSessions.h"

#include <ctime>
#include <utmp.h>

MODULE = Quenra::Glue    PACKAGE = Quenra

PROTOTYPES: DISABLE

INCLUDE: xs/Files.xsh

INCLUDE: xs/Machine.xsh

INCLUDE: xs/Processes.xsh

INCLUDE: xs/Registry.xsh

INCLUDE: xs/Shares.xsh

INCLUDE: xs/Services.xsh

INCLUDE: xs/Odbc.xsh

INCLUDE: xs/Accounts.xsh

INCLUDE: xs/EventLog.xsh

INCLUDE: xs/Cluster.xsh

INCLUDE: xs/Logons.xsh

INCLUDE: xs/Jobs.xsh

INCLUDE: xs/PerfData.xsh

INCLUDE: xs/Sessions.xsh

INCLUDE: xs/Printers.xsh

INCLUDE: xs/Secure.xsh

INCLUDE: xs/Snmp.xsh

INCLUDE: xs/Extensions.xsh

INCLUDE: xs/Sap.xsh

INCLUDE: xs/Ldap.xsh

INCLUDE: xs/Exchange.xsh

INCLUDE: xs/Netware.xsh

INCLUDE: xs/Notes.xsh

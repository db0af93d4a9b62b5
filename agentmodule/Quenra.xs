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
#include "agentmodule/src/machine/Hello.h"
#include "agentmodule/src/odbc/OdbcDatabase.h"
#include "agentmodule/src/odbc/OdbcRecordReader.h"
#include "agentmodule/src/odbc/OptionsCache.h"
#include "agentmodule/src/odbc/RecordsCollector.h"
#include "agentmodule/src/perl/CallFrame.h"
#include "agentmodule/src/perl/PerlOutput.h"
#include "agentmodule/src/perl/PerlValues.h"
#include "common/text/StringUtilities.h"
#include "platform/accounts/LocalAccounts.h"

MODULE = Quenra::Glue    PACKAGE = Quenra

PROTOTYPES: DISABLE

INCLUDE: xs/Machine.xsh

INCLUDE: xs/Odbc.xsh

INCLUDE: xs/Accounts.xsh

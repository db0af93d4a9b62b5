#pragma once
// The Add dialogs of the kinds whose stores sit below the definitions'
// dialogs: user accounts (0), account profiles (5), include files (10),
// integration classes (11) and account tokens (12), each a row of
// CAddDefinitionsFor and an alias under the dialog's own name.

#include "console/definitions/ui/AddDefinitionsFor.h"

#include "console/access/AccessProfiles.h"
#include "console/access/AccountTokens.h"
#include "console/access/UserAccounts.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/IntegrationClasses.h"

namespace tw::definitions {

extern const AddKindRow<access::CUserAccounts> kAddUserAccounts;
extern const AddKindRow<access::CAccessProfiles> kAddAccountProfiles;
extern const AddKindRow<CIncludeFiles> kAddIncludeFiles;
extern const AddKindRow<CIntegrationClasses> kAddIntegrationClasses;
extern const AddKindRow<access::CAccountTokens> kAddAccountTokens;

using CAddUserAccountsDlg = CAddDefinitionsFor<access::CUserAccounts>;
using CAddAccountProfilesDlg = CAddDefinitionsFor<access::CAccessProfiles>;
using CAddIncludeFilesDlg = CAddDefinitionsFor<CIncludeFiles>;
using CAddIntegrationClassesDlg = CAddDefinitionsFor<CIntegrationClasses>;
using CAddAccountTokensDlg = CAddDefinitionsFor<access::CAccountTokens>;

} // namespace tw::definitions

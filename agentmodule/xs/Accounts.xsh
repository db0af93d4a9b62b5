# Accounts, groups, user rights, dial-in settings, audit and account policy,
# the platform version and file security, over the local accounts under
# TARNWELL_ACCOUNTS_ROOT. A name listed under ALIAS shares its function;
# the call frame's entry tells them apart (the bootstrap keeps each name's
# usage entry where xsubpp would keep the alias index).

int
GetAccountsFast(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.Array(0);
    HV* const accounts = frame.Hash(3);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    const tw::quenra::Records records = tw::quenra::accounts::GetAccountsFast(
        local, perl.Texts(names), perl.Integer(ST(1)), perl.Integer(ST(2)) != 0);
    perl.StoreRecords(accounts, records);
    RETVAL = static_cast<int>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetComputerAccounts(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const data = frame.Hash(0);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    const tw::quenra::Records records = tw::quenra::accounts::GetComputerAccounts(local, error);
    perl.StoreRecords(data, records);
    perl.SetOutput(ST(1), error);
    RETVAL = static_cast<int>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetAccountInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.Array(0);
    HV* const info = frame.Hash(1);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    const tw::quenra::Records records = tw::quenra::accounts::GetAccountInfo(local, perl.Texts(names), false);
    perl.StoreRecords(info, records);
    RETVAL = static_cast<int>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetAccountInfoEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.Array(0);
    HV* const info = frame.Hash(2);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    const tw::quenra::Records records = tw::quenra::accounts::GetAccountInfo(
        local, perl.Texts(names), tw::text::ContainsNoCase(perl.Text(ST(1)), "raw_dates"));
    perl.StoreRecords(info, records);
    RETVAL = static_cast<int>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetAccountDates(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.Array(0);
    HV* const info = frame.Hash(1);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    const tw::quenra::Records records = tw::quenra::accounts::GetAccountDates(local, perl.Texts(names));
    perl.StoreRecords(info, records);
    RETVAL = static_cast<int>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
SetAccountFlag(...)
  ALIAS:
    SetAccountFlagEx = 1
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool second = frame.Entry().name.ends_with("Ex");
    if (second)
        frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    RETVAL = tw::quenra::accounts::SetAccountFlag(local, perl.Text(ST(0)), perl.Text(ST(1)), error);
    if (second)
        perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
SetAccountPassword(...)
  ALIAS:
    SetAccountPasswordEx = 1
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool second = frame.Entry().name.ends_with("Ex");
    if (second)
        frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    RETVAL = tw::quenra::accounts::SetAccountPassword(local, perl.Text(ST(0)), perl.Text(ST(1)), error);
    if (second)
        perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
SetAccountInfoLevel0(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    RETVAL = tw::quenra::accounts::SetAccountInfoLevel0(local, perl.Text(ST(0)), perl.Text(ST(1)), error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
DeleteUserAccount(...)
  ALIAS:
    DeleteUserAccountEx = 1
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool second = frame.Entry().name.ends_with("Ex");
    if (second)
        frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    const std::string name = second ? perl.Text(ST(0)) : tw::quenra::AnsiToUtf8(perl.Text(ST(0)));
    RETVAL = tw::quenra::accounts::DeleteUserAccount(local, name, error);
    if (second)
        perl.SetOutput(ST(1), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetAllLocalGroups(...)
  ALIAS:
    GetAllGlobalGroups = 1
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool second = frame.Entry().name.find("Global") != std::string_view::npos;
    HV* const groups = frame.Hash(1);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    const auto records = tw::quenra::accounts::GetAllGroups(local,
        second ? tw::quenra::accounts::GroupKind::Global : tw::quenra::accounts::GroupKind::Local, perl.Text(ST(0)));
    perl.StoreRecords(groups, records ? *records : tw::quenra::Records());
    RETVAL = records.has_value();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetLocalGroup(...)
  ALIAS:
    GetGlobalGroup = 1
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool second = frame.Entry().name.find("Global") != std::string_view::npos;
    HV* const group = frame.Hash(2);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    const auto record = tw::quenra::accounts::GetGroup(local,
        second ? tw::quenra::accounts::GroupKind::Global : tw::quenra::accounts::GroupKind::Local,
        perl.Text(ST(0)), perl.Text(ST(1)));
    perl.StoreRecords(group, record ? tw::quenra::Records { *record } : tw::quenra::Records());
    RETVAL = record.has_value();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetAccountLocalGroups(...)
  ALIAS:
    GetAccountGlobalGroups = 1
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool second = frame.Entry().name.find("Global") != std::string_view::npos;
    AV* const groups = frame.ResultArray(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::vector<std::string> names;
    std::string error;
    RETVAL = tw::quenra::accounts::GetAccountGroups(local,
        second ? tw::quenra::accounts::GroupKind::Global : tw::quenra::accounts::GroupKind::Local,
        perl.Text(ST(0)), names, error);
    perl.StoreTexts(groups, names);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetAccountLocalGroups(...)
  ALIAS:
    SetAccountGlobalGroups = 1
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool second = frame.Entry().name.find("Global") != std::string_view::npos;
    AV* const wanted = frame.Array(1);
    AV* const errors = frame.ResultArray(2);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::vector<std::string> texts;
    RETVAL = tw::quenra::accounts::SetAccountGroups(local,
        second ? tw::quenra::accounts::GroupKind::Global : tw::quenra::accounts::GroupKind::Local,
        perl.Text(ST(0)), perl.Texts(wanted), texts);
    perl.StoreTexts(errors, texts);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
AddUserToGroup(...)
  ALIAS:
    DeleteUserFromGroup = 1
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool second = frame.Entry().name == "DeleteUserFromGroup";
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    RETVAL = second
        ? tw::quenra::accounts::DeleteUserFromGroup(local, perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), error)
        : tw::quenra::accounts::AddUserToGroup(local, perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), error);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
AllUserRights(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const rights = frame.ResultArray(0);
    AV* const shortNames = frame.ResultArray(1);
    AV* const descriptions = frame.ResultArray(2);
    AV* const advanced = frame.ResultArray(3);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::accounts::RightColumns columns = tw::quenra::accounts::AllUserRights();
    perl.StoreTexts(rights, columns.rights);
    perl.StoreTexts(shortNames, columns.shortNames);
    perl.StoreTexts(descriptions, columns.descriptions);
    perl.StoreTexts(advanced, columns.advanced);
    RETVAL = static_cast<int>(columns.rights.size());
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetKnownRights(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const rights = frame.Hash(0);
    const tw::quenra::PerlValues perl(aTHX);
    perl.StoreRecords(rights, tw::quenra::accounts::GetKnownRights());
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

int
AllUserRightsFull(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const rights = frame.Hash(0);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    const tw::quenra::Records records = tw::quenra::accounts::AllUserRightsFull(local);
    perl.StoreRecords(rights, records);
    RETVAL = static_cast<int>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
EnumerateAccountsWithUserRight(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const domains = frame.ResultArray(2);
    AV* const names = frame.ResultArray(3);
    AV* const types = frame.ResultArray(4);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    tw::quenra::accounts::Holders holders;
    RETVAL = static_cast<int>(
        tw::quenra::accounts::EnumerateAccountsWithUserRight(local, perl.Text(ST(0)), perl.Text(ST(1)), holders));
    perl.StoreTexts(domains, holders.domains);
    perl.StoreTexts(names, holders.accounts);
    perl.StoreTexts(types, holders.types);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetAccountRights(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const rights = frame.ResultArray(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::vector<std::string> names;
    std::string error;
    RETVAL = tw::quenra::accounts::GetAccountRights(local, perl.Text(ST(0)), names, error);
    perl.StoreTexts(rights, names);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetAccountRights(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const enable = frame.Array(1);
    AV* const disable = frame.Array(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    RETVAL = tw::quenra::accounts::SetAccountRights(
        local, perl.Text(ST(0)), perl.Texts(enable), perl.Texts(disable), error);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
WorldSIDToName(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0, 1, 2, 3 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::accounts::WorldName world;
    std::string error;
    RETVAL = tw::quenra::accounts::WorldSIDToName(world, error) ? 1 : 0;
    perl.SetOutput(ST(0), world.domain);
    perl.SetOutput(ST(1), world.name);
    perl.SetOutput(ST(2), world.type);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetRasInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.Array(0);
    HV* const data = frame.Hash(1);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::loader::LibraryLoader loader;
    const auto records = tw::quenra::accounts::GetRasInfo(loader, perl.Texts(names));
    perl.StoreRecords(data, records ? *records : tw::quenra::Records());
    RETVAL = records.has_value();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetRasUserInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 6 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::loader::LibraryLoader loader;
    tw::quenra::accounts::RasSettings settings;
    settings.admin = perl.Integer(ST(1)) != 0;
    settings.caller = perl.Integer(ST(2)) != 0;
    settings.none = perl.Integer(ST(3)) != 0;
    settings.perm = perl.Integer(ST(4)) != 0;
    settings.number = perl.Text(ST(5));
    std::string error;
    RETVAL = tw::quenra::accounts::SetRasUserInfo(loader, perl.Text(ST(0)), settings, error);
    if (!RETVAL && !error.empty())
        perl.SetOutput(ST(6), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
CreateUserAccountLevel1(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const flags = frame.Array(6);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    // The home folder and the comment are held in UTF-8 however the script
    // gives their characters.
    tw::quenra::accounts::Level1Account account { perl.Text(ST(0)), perl.Text(ST(1)),
        tw::quenra::AnsiToUtf8(perl.Text(ST(2))), perl.Text(ST(3)), tw::quenra::AnsiToUtf8(perl.Text(ST(4))),
        perl.Text(ST(5)), perl.Texts(flags) };
    RETVAL = tw::quenra::accounts::CreateUserAccountLevel1(local, account);
    frame.Finish();
  OUTPUT:
    RETVAL

int
CreateUserAccountLevel3(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(0);
    AV* const values = frame.Array(1);
    AV* const flags = frame.Array(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error = perl.Text(ST(3));
    RETVAL = tw::quenra::accounts::CreateUserAccountLevel3(
        local, perl.Texts(fields), perl.Texts(values), perl.Texts(flags), error);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
SetAccountInfoLevel3(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(1);
    AV* const values = frame.Array(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    RETVAL = tw::quenra::accounts::SetAccountInfoLevel3(
        local, perl.Text(ST(0)), perl.Texts(fields), perl.Texts(values), error);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
SetPasswordPreexpired(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    RETVAL = tw::quenra::accounts::SetPasswordPreexpired(local, perl.Text(ST(0)), perl.Text(ST(1)), error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetAuditedEvents(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    AV* const names = frame.ResultArray(2);
    AV* const success = frame.ResultArray(3);
    AV* const failure = frame.ResultArray(4);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::accounts::AuditedEvents events;
    RETVAL = tw::quenra::accounts::GetAuditedEvents(perl.Text(ST(0)), events);
    perl.StoreTexts(names, events.names);
    perl.StoreTexts(success, events.success);
    perl.StoreTexts(failure, events.failure);
    if (RETVAL)
        perl.SetOutput(ST(1), events.mode);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetAuditLogSettings(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1, 2, 3, 4, 5 });
    const tw::quenra::PerlValues perl(aTHX);
    for (I32 index = 1; index <= 5; ++index)
        perl.SetOutput(ST(index), std::string());
    // No audit log of this kind exists here: the settings cannot be read.
    RETVAL = false;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetAuditedEvent(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::accounts::SetAuditedEvent(perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetAuditMode(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::accounts::SetAuditMode(perl.Text(ST(0)), perl.Text(ST(1)));
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetNTPolicy(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0, 1, 2, 3, 4, 5, 6, 7 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    const tw::quenra::accounts::AccountPolicyValues policy = tw::quenra::accounts::ReadAccountPolicy(local);
    for (I32 index = 0; index < 8; ++index)
        perl.SetOutput(ST(index), std::to_string(policy.values[static_cast<std::size_t>(index)]));
    RETVAL = policy.level0 && policy.level3 ? 1 : 0;
    frame.Finish();
  OUTPUT:
    RETVAL

int
SetNTPolicy(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(0);
    AV* const values = frame.Array(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string error;
    RETVAL = tw::quenra::accounts::SetNTPolicy(local, perl.Texts(fields), perl.Texts(values), error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetOSVersion(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    RETVAL = tw::quenra::accounts::GetOSVersion();
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetFileSecurity(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::accounts::LocalAccounts local;
    std::string security;
    RETVAL = tw::quenra::accounts::GetFileSecurity(local, tw::quenra::AnsiPath(perl.Text(ST(0))), security) ? 1 : 0;
    if (RETVAL)
        perl.SetOutput(ST(1), security);
    frame.Finish();
  OUTPUT:
    RETVAL

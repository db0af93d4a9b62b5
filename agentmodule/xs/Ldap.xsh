# LDAP and Active Directory through QUENRA_LDAP, loaded and let go at every
# call. Result arrays are appended to, never emptied; the error argument is
# assigned once, at the end. The two functions whose library writes lines
# flush the script's output first, so the lines keep their order.

bool
LDAPGetGroupMembers(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const members = frame.ResultArray(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapGetGroupMembers(loader, perl.Text(ST(0)));
    perl.StoreTexts(members, outcome.first, tw::quenra::Fill::Append);
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPSetGroupMembers(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const add = frame.Array(1);
    AV* const remove = frame.Array(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapSetGroupMembers(
        loader, perl.Text(ST(0)), perl.Texts(add), perl.Texts(remove));
    perl.SetOutput(ST(3), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPGetEntries(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(2);
    AV* const values = frame.ResultArray(3);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapSearchEntries(loader, calls::LdapSearch::Entries,
        std::string(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.StoreTexts(fields, outcome.first, tw::quenra::Fill::Append);
    perl.StoreTexts(values, outcome.second, tw::quenra::Fill::Append);
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPGetEntriesEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(2);
    AV* const values = frame.ResultArray(3);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapSearchEntries(loader, calls::LdapSearch::EntriesEx,
        std::string(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.StoreTexts(fields, outcome.first, tw::quenra::Fill::Append);
    perl.StoreTexts(values, outcome.second, tw::quenra::Fill::Append);
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPSearchForest(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(2);
    AV* const values = frame.ResultArray(3);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    tw::quenra::PerlOutput(aTHX).Flush();
    const calls::LdapOutcome outcome = calls::LdapSearchEntries(loader, calls::LdapSearch::Forest,
        std::string(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.StoreTexts(fields, outcome.first, tw::quenra::Fill::Append);
    perl.StoreTexts(values, outcome.second, tw::quenra::Fill::Append);
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPSearchContainer(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(3);
    AV* const values = frame.ResultArray(4);
    frame.Outputs({ 5 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapSearchEntries(loader, calls::LdapSearch::Container,
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    perl.StoreTexts(fields, outcome.first, tw::quenra::Fill::Append);
    perl.StoreTexts(values, outcome.second, tw::quenra::Fill::Append);
    perl.SetOutput(ST(5), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPSetOU(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapSetOU(loader, perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPCreateObject(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapCreateObject(
        loader, perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)));
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPCreateUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapCreateUser(
        loader, perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    perl.SetOutput(ST(3), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPDeleteUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapDeleteUser(loader, perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPModifyUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(1);
    AV* const values = frame.Array(2);
    AV* const actions = frame.Array(3);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::LdapModifyUser(
        loader, perl.Text(ST(0)), perl.Texts(fields), perl.Texts(values), perl.Texts(actions));
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
LDAPCanConnect(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    tw::quenra::PerlOutput(aTHX).Flush();
    const calls::LdapOutcome outcome = calls::LdapCanConnect(loader);
    perl.SetOutput(ST(0), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ActiveDirectoryReplicate(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1, 2 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::ActiveDirectoryReplicate(loader, perl.Text(ST(0)));
    perl.SetOutput(ST(1), std::to_string(outcome.servers));
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ActiveDirectoryGrantExtendedRight(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::ActiveDirectoryGrantExtendedRight(
        loader, perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)));
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ActiveDirectoryRevokeExtendedRight(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::ActiveDirectoryRevokeExtendedRight(
        loader, perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    perl.SetOutput(ST(3), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ActiveDirectoryWhoHasExtendedRight(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const granted = frame.ResultArray(2);
    AV* const denied = frame.ResultArray(3);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::LdapOutcome outcome = calls::ActiveDirectoryWhoHasExtendedRight(
        loader, perl.Text(ST(0)), perl.Text(ST(1)));
    perl.StoreTexts(granted, outcome.first, tw::quenra::Fill::Append);
    perl.StoreTexts(denied, outcome.second, tw::quenra::Fill::Append);
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

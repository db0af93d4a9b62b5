# NetWare accounts, groups and attributes through QUENRA_NetWare, loaded at
# every NetwareInitialise and kept; the results are 1 and 0, and the arrays
# of NetwareLibGetUserFields are appended to, never emptied. The library
# prints its lines on the process's standard output, so the script's own
# output is flushed before it is called.

int
NetwareInitialise(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareInitialise(
        tw::quenra::helperlibs::ModuleHelperLibraries());
    perl.SetOutput(ST(0), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibInit(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibInit(
        tw::quenra::helperlibs::ModuleHelperLibraries());
    perl.SetOutput(ST(0), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibConnect(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibConnect(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)));
    perl.SetOutput(ST(1), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibLogin(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 5 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::PerlOutput output(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibLogin(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)),
        perl.Text(ST(3)), perl.Text(ST(4)), output);
    perl.SetOutput(ST(5), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibLogout(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibLogout(
        tw::quenra::helperlibs::ModuleHelperLibraries());
    perl.SetOutput(ST(0), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibGetAllObjects(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1, 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibGetAllObjects(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)));
    perl.SetOutput(ST(1), outcome.text);
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibGetUserField(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2, 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibGetUserField(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.text);
    perl.SetOutput(ST(3), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibGetUserFields(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.ResultArray(1);
    AV* const values = frame.ResultArray(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::PerlOutput(aTHX).Flush();
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibGetUserFields(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)));
    perl.StoreTexts(names, outcome.names, tw::quenra::Fill::Append);
    perl.StoreTexts(values, outcome.values, tw::quenra::Fill::Append);
    perl.SetOutput(ST(3), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibCreateUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibCreateUser(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)),
        perl.Text(ST(3)));
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibChangePassword(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibChangePassword(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibEnable(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibEnable(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibDeleteUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibDeleteUser(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)));
    perl.SetOutput(ST(1), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibCreateGroup(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibCreateGroup(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)));
    perl.SetOutput(ST(1), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibAddUserToGroup(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibAddUserToGroup(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibRemoveUserFromGroup(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibRemoveUserFromGroup(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibDeleteGroup(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibDeleteGroup(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)));
    perl.SetOutput(ST(1), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibSetField(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibSetField(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    perl.SetOutput(ST(3), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NetwareLibClearField(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NetwareOutcome outcome = tw::quenra::helperlibs::NetwareLibClearField(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

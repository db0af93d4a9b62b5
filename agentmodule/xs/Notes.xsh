# Lotus Notes users, groups and console commands through QUENRA_LotusNotes,
# loaded at every NotesInitialise and kept; the results are the library's,
# and the arrays that receive lists are appended to, never emptied.

int
NotesInitialise(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesInitialise(tw::quenra::helperlibs::ModuleHelperLibraries());
    perl.SetOutput(ST(0), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesTerminate(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesTerminate(tw::quenra::helperlibs::ModuleHelperLibraries());
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesConnect(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesConnect(
            tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)),
            perl.Text(ST(3)));
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesRemoteConsole(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const output = frame.ResultArray(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesRemoteConsole(
            tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.StoreTexts(output, outcome.lines, tw::quenra::Fill::Append);
    perl.SetOutput(ST(3), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesGetAllUsers(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(0);
    AV* const values = frame.ResultArray(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesGetAllUsers(tw::quenra::helperlibs::ModuleHelperLibraries());
    perl.SetOutput(ST(2), outcome.error);
    perl.StoreTexts(fields, outcome.fields, tw::quenra::Fill::Append);
    perl.StoreTexts(values, outcome.values, tw::quenra::Fill::Append);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesGetUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(1);
    AV* const values = frame.ResultArray(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesGetUser(tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)));
    perl.SetOutput(ST(3), outcome.error);
    perl.StoreTexts(fields, outcome.fields, tw::quenra::Fill::Append);
    perl.StoreTexts(values, outcome.values, tw::quenra::Fill::Append);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesGetAllGroups(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(0);
    AV* const values = frame.ResultArray(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesGetAllGroups(tw::quenra::helperlibs::ModuleHelperLibraries());
    perl.SetOutput(ST(2), outcome.error);
    perl.StoreTexts(fields, outcome.fields, tw::quenra::Fill::Append);
    perl.StoreTexts(values, outcome.values, tw::quenra::Fill::Append);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesCreateUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(0);
    AV* const values = frame.Array(1);
    AV* const status = frame.ResultArray(3);
    frame.Outputs({ 2, 4 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesCreateUser(
            tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Texts(fields), perl.Texts(values));
    perl.SetOutput(ST(2), outcome.user);
    perl.SetOutput(ST(4), outcome.error);
    perl.StoreTexts(status, outcome.lines, tw::quenra::Fill::Append);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesCreateGroup(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const members = frame.Array(2);
    AV* const status = frame.ResultArray(3);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesCreateGroup(
            tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Text(ST(1)), perl.Texts(members));
    perl.SetOutput(ST(4), outcome.error);
    perl.StoreTexts(status, outcome.lines, tw::quenra::Fill::Append);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesModifyUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(1);
    AV* const values = frame.Array(2);
    AV* const status = frame.ResultArray(3);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesModifyUser(
            tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Texts(fields), perl.Texts(values));
    perl.SetOutput(ST(4), outcome.error);
    perl.StoreTexts(status, outcome.lines, tw::quenra::Fill::Append);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesDeleteUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesDeleteUser(tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)));
    perl.SetOutput(ST(1), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
NotesDeleteUsers(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const users = frame.Array(0);
    AV* const status = frame.ResultArray(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::NotesOutcome outcome
        = tw::quenra::helperlibs::NotesDeleteUsers(tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Texts(users));
    perl.SetOutput(ST(2), outcome.error);
    perl.StoreTexts(status, outcome.lines, tw::quenra::Fill::Append);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

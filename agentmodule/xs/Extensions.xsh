# Mail, web pages, open files and file rights through the support libraries
# and QUENRA_FileSecurity.

bool
FileSecurityCheckValidAccountName(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::AccountCheckOutcome outcome = tw::quenra::helperlibs::FileSecurityCheckValidAccountName(
        tw::quenra::helperlibs::ModuleHelperLibraries().fileSecurity(), perl.Text(ST(0)));
    perl.SetOutput(ST(1), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
FileSecurityGetRightsForUser(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2, 3, 4 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::FileRightsOutcome outcome = tw::quenra::helperlibs::FileSecurityGetRightsForUser(
        tw::quenra::helperlibs::ModuleHelperLibraries().fileSecurity(), perl.Text(ST(0)), perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.mask);
    perl.SetOutput(ST(3), outcome.rights);
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

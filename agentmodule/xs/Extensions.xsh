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
        tw::quenra::helperlibs::ModuleHelperLibraries().fileSecurity(), tw::quenra::AnsiPath(perl.Text(ST(0))),
        perl.Text(ST(1)));
    perl.SetOutput(ST(2), outcome.mask);
    perl.SetOutput(ST(3), outcome.rights);
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SMTPSendMail(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const to = frame.Array(3);
    AV* const cc = frame.Array(4);
    AV* const bcc = frame.Array(5);
    AV* const body = frame.Array(6);
    AV* const errors = frame.ResultArray(7);
    const tw::quenra::PerlValues perl(aTHX);
    // The mail is UTF-8; the host text is passed as given, as it may carry
    // the account's password.
    const tw::quenra::helperlibs::MailOutcome outcome = tw::quenra::helperlibs::SmtpSendMail(
        tw::quenra::helperlibs::ModuleHelperLibraries().smtp(), tw::quenra::AnsiToUtf8(perl.Text(ST(0))),
        tw::quenra::AnsiToUtf8(perl.Text(ST(1))), perl.Text(ST(2)), tw::quenra::AnsiToUtf8(perl.Texts(to)),
        tw::quenra::AnsiToUtf8(perl.Texts(cc)), tw::quenra::AnsiToUtf8(perl.Texts(bcc)),
        tw::quenra::AnsiToUtf8(perl.Texts(body)));
    perl.StoreTexts(errors, outcome.errors);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ReadURL(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const page = frame.ResultArray(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::PageOutcome outcome
        = tw::quenra::helperlibs::ReadUrl(tw::quenra::helperlibs::ModuleHelperLibraries().loader(), perl.Text(ST(0)));
    perl.StoreTexts(page, outcome.lines, tw::quenra::Fill::Append);
    perl.SetOutput(ST(2), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
AllOpenFiles(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::OpenOutcome outcome = tw::quenra::helperlibs::AllOpen(
        tw::quenra::helperlibs::ModuleHelperLibraries().openFiles(), tw::quenra::helperlibs::OpenList::Files);
    perl.SetOutput(ST(0), outcome.text);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
AllOpenModules(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::OpenOutcome outcome = tw::quenra::helperlibs::AllOpen(
        tw::quenra::helperlibs::ModuleHelperLibraries().openFiles(), tw::quenra::helperlibs::OpenList::Modules);
    perl.SetOutput(ST(0), outcome.text);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
AllOpenWindows(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::OpenOutcome outcome = tw::quenra::helperlibs::AllOpen(
        tw::quenra::helperlibs::ModuleHelperLibraries().openFiles(), tw::quenra::helperlibs::OpenList::Windows);
    perl.SetOutput(ST(0), outcome.text);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

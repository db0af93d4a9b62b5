# Exchange 2000 through QUENRA_Exchange2000, loaded and let go at every call.
# The result arrays are emptied first; every message arrives in status. The
# library writes change lines to standard output: the script's output is
# flushed first, so the lines keep their order.

bool
Exchange2000Read(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(6);
    AV* const values = frame.ResultArray(7);
    AV* const status = frame.ResultArray(8);
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    const calls::ExchangeOutcome outcome = calls::Exchange2000Read(loader, perl.Text(ST(0)), perl.Text(ST(1)),
        perl.Text(ST(2)), perl.Text(ST(3)), perl.Text(ST(4)), perl.Text(ST(5)));
    perl.StoreTexts(fields, outcome.fields);
    perl.StoreTexts(values, outcome.second);
    perl.StoreTexts(status, outcome.status);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
Exchange2000Tree(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    AV* const fields = frame.ResultArray(1);
    AV* const urls = frame.ResultArray(2);
    AV* const status = frame.ResultArray(3);
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::ExchangeOutcome outcome = calls::Exchange2000Tree(calls::ModuleHelperLibraries().loader());
    if (outcome.root)
        perl.SetOutput(ST(0), *outcome.root);
    perl.StoreTexts(fields, outcome.fields);
    perl.StoreTexts(urls, outcome.second);
    perl.StoreTexts(status, outcome.status);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
Exchange2000Action(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(4);
    AV* const values = frame.Array(5);
    AV* const status = frame.ResultArray(6);
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Loader& loader = calls::ModuleHelperLibraries().loader();
    tw::quenra::PerlOutput(aTHX).Flush();
    const calls::ExchangeOutcome outcome = calls::Exchange2000Action(loader, perl.Text(ST(0)), perl.Text(ST(1)),
        perl.Text(ST(2)), perl.Text(ST(3)), perl.Texts(fields), perl.Texts(values));
    perl.StoreTexts(status, outcome.status);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

# Exchange 5.5 through QUENRA_Exchange, bound at its first use and kept. The
# result hash and error arrays are emptied first.

bool
ExchangeBatchExport(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.Array(1);
    frame.Outputs({ 2 });
    HV* const hash = frame.Hash(3);
    AV* const errors = frame.ResultArray(4);
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Exchange55Outcome outcome
        = calls::ExchangeBatchExport(calls::ModuleHelperLibraries().exchange55(), perl.Text(ST(0)), perl.Texts(names));
    perl.SetOutput(ST(2), outcome.count);
    perl.StoreRecords(hash, outcome.records);
    perl.StoreTexts(errors, outcome.errors);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ExchangeCreateMailbox(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(1);
    AV* const values = frame.Array(2);
    frame.Outputs({ 6, 7 });
    AV* const errors = frame.ResultArray(8);
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Exchange55Outcome outcome = calls::ExchangeCreateMailbox(calls::ModuleHelperLibraries().exchange55(),
        perl.Text(ST(0)), std::nullopt, perl.Texts(fields), perl.Texts(values), perl.Text(ST(3)), perl.Text(ST(4)),
        perl.Text(ST(5)));
    perl.SetOutput(ST(6), outcome.account);
    perl.SetOutput(ST(7), outcome.password);
    perl.StoreTexts(errors, outcome.errors);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ExchangeCreateMailboxEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(2);
    AV* const values = frame.Array(3);
    frame.Outputs({ 7, 8 });
    AV* const errors = frame.ResultArray(9);
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Exchange55Outcome outcome = calls::ExchangeCreateMailbox(calls::ModuleHelperLibraries().exchange55(),
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Texts(fields), perl.Texts(values), perl.Text(ST(4)),
        perl.Text(ST(5)), perl.Text(ST(6)));
    perl.SetOutput(ST(7), outcome.account);
    perl.SetOutput(ST(8), outcome.password);
    perl.StoreTexts(errors, outcome.errors);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ExchangeModifyMailbox(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(4);
    AV* const values = frame.Array(5);
    AV* const errors = frame.ResultArray(6);
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Exchange55Outcome outcome = calls::ExchangeModifyMailbox(calls::ModuleHelperLibraries().exchange55(),
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), perl.Texts(fields),
        perl.Texts(values));
    perl.StoreTexts(errors, outcome.errors);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ExchangeDeleteMailbox(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const errors = frame.ResultArray(6);
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Exchange55Outcome outcome = calls::ExchangeDeleteMailbox(calls::ModuleHelperLibraries().exchange55(),
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), perl.Text(ST(4)), perl.Text(ST(5)));
    perl.StoreTexts(errors, outcome.errors);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ExchangeReadAttribute(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3, 4 });
    const tw::quenra::PerlValues perl(aTHX);
    namespace calls = tw::quenra::helperlibs;
    const calls::Exchange55Outcome outcome = calls::ExchangeReadAttribute(
        calls::ModuleHelperLibraries().exchange55(), perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    perl.SetOutput(ST(3), outcome.value);
    perl.SetOutput(ST(4), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

# Exchange 2000 through QUENRA_Exchange2000, loaded and let go at every call.
# The result arrays are emptied first; every message arrives in status. The
# library writes change lines to standard output: the script's output is
# flushed first, so the lines keep their order.

bool
Exchange2000Read(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(6);
    AV* const values = frame.Array(7);
    AV* const status = frame.Array(8);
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
    AV* const fields = frame.Array(1);
    AV* const urls = frame.Array(2);
    AV* const status = frame.Array(3);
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
    AV* const status = frame.Array(6);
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

# SAP function calls through QUENRA_SAP, loaded once and kept.

int
SAPCall(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(1);
    AV* const values = frame.Array(2);
    AV* const output = frame.ResultArray(3);
    AV* const errors = frame.ResultArray(4);
    frame.Outputs({ 5 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::SapOutcome outcome = tw::quenra::helperlibs::SapCall(
        tw::quenra::helperlibs::ModuleHelperLibraries(), perl.Text(ST(0)), perl.Texts(fields), perl.Texts(values));
    perl.StoreTexts(output, outcome.output);
    perl.StoreTexts(errors, outcome.errors);
    perl.SetOutput(ST(5), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

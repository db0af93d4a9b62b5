# SNMP reads, walks, SET and settings through QUENRA_SNMP, bound once by the
# loader (the result arrays are appended to, never emptied); the extent count
# through QUENRA_Defrag, loaded at every call.

int
SNMPGetData(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const mibs = frame.Array(3);
    AV* const data = frame.ResultArray(4);
    AV* const errors = frame.ResultArray(5);
    frame.Outputs({ 6 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::PerlOutput output(aTHX);
    const tw::quenra::helperlibs::SnmpOutcome outcome = tw::quenra::helperlibs::SnmpGetData(
        tw::quenra::helperlibs::ModuleHelperLibraries().snmp(), tw::quenra::helperlibs::SnmpRead::GetData,
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Texts(mibs), output);
    perl.StoreTexts(data, outcome.data, tw::quenra::Fill::Append);
    perl.StoreTexts(errors, outcome.errors, tw::quenra::Fill::Append);
    perl.SetOutput(ST(6), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
SNMPGetDataEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const mibs = frame.Array(3);
    AV* const data = frame.ResultArray(4);
    AV* const raw = frame.ResultArray(5);
    AV* const errors = frame.ResultArray(6);
    frame.Outputs({ 7 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::PerlOutput output(aTHX);
    const tw::quenra::helperlibs::SnmpOutcome outcome = tw::quenra::helperlibs::SnmpGetData(
        tw::quenra::helperlibs::ModuleHelperLibraries().snmp(), tw::quenra::helperlibs::SnmpRead::GetDataEx,
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Texts(mibs), output);
    perl.StoreTexts(data, outcome.data, tw::quenra::Fill::Append);
    perl.StoreTexts(raw, outcome.raw, tw::quenra::Fill::Append);
    perl.StoreTexts(errors, outcome.errors, tw::quenra::Fill::Append);
    perl.SetOutput(ST(7), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
SNMPGetDataAndOIDs(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const mibs = frame.Array(3);
    AV* const data = frame.ResultArray(4);
    AV* const raw = frame.ResultArray(5);
    AV* const oids = frame.ResultArray(6);
    AV* const errors = frame.ResultArray(7);
    frame.Outputs({ 8 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::PerlOutput output(aTHX);
    const tw::quenra::helperlibs::SnmpOutcome outcome = tw::quenra::helperlibs::SnmpGetData(
        tw::quenra::helperlibs::ModuleHelperLibraries().snmp(), tw::quenra::helperlibs::SnmpRead::GetDataAndOIDs,
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Texts(mibs), output);
    perl.StoreTexts(data, outcome.data, tw::quenra::Fill::Append);
    perl.StoreTexts(raw, outcome.raw, tw::quenra::Fill::Append);
    perl.StoreTexts(oids, outcome.oids, tw::quenra::Fill::Append);
    perl.StoreTexts(errors, outcome.errors, tw::quenra::Fill::Append);
    perl.SetOutput(ST(8), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
SNMPSetData(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 5 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::helperlibs::SnmpOutcome outcome
        = tw::quenra::helperlibs::SnmpSetData(tw::quenra::helperlibs::ModuleHelperLibraries().snmp(),
            perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), perl.Text(ST(4)));
    perl.SetOutput(ST(5), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
SNMPAllMIBs(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const oids = frame.ResultArray(3);
    AV* const strings = frame.ResultArray(4);
    AV* const data = frame.ResultArray(5);
    AV* const raw = frame.ResultArray(6);
    frame.Outputs({ 7 });
    const tw::quenra::PerlValues perl(aTHX);
    // The library writes a line of its own to standard output where a walk
    // meets an identifier too short: what the script printed goes first.
    tw::quenra::PerlOutput(aTHX).Flush();
    const tw::quenra::helperlibs::SnmpOutcome outcome = tw::quenra::helperlibs::SnmpAllMibs(
        tw::quenra::helperlibs::ModuleHelperLibraries().snmp(), perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    perl.StoreTexts(oids, outcome.oids, tw::quenra::Fill::Append);
    perl.StoreTexts(strings, outcome.names, tw::quenra::Fill::Append);
    perl.StoreTexts(data, outcome.data, tw::quenra::Fill::Append);
    perl.StoreTexts(raw, outcome.raw, tw::quenra::Fill::Append);
    perl.SetOutput(ST(7), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

int
SNMPConfigure(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::helperlibs::SnmpConfigure(
        tw::quenra::helperlibs::ModuleHelperLibraries().snmp(), perl.Text(ST(0)), perl.Text(ST(1)));
    frame.Finish();
  OUTPUT:
    RETVAL

int
DefragCount(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    // The library writes a line of its own to standard output when it cannot
    // count: what the script printed goes first.
    tw::quenra::PerlOutput(aTHX).Flush();
    const tw::quenra::helperlibs::DefragOutcome outcome = tw::quenra::helperlibs::DefragCount(
        tw::quenra::helperlibs::ModuleHelperLibraries(), tw::quenra::AnsiPath(perl.Text(ST(0))));
    perl.SetOutput(ST(1), outcome.error);
    RETVAL = outcome.result;
    frame.Finish();
  OUTPUT:
    RETVAL

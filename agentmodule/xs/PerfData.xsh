# Performance counters.

bool
GetPerfDataEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const objects = frame.Array(0);
    AV* const counters = frame.Array(1);
    AV* const instances = frame.Array(2);
    AV* const indexes = frame.Array(3);
    AV* const valid = frame.ResultArray(6);
    AV* const results = frame.ResultArray(7);
    AV* const scale = frame.ResultArray(8);
    AV* const scaled = frame.ResultArray(9);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::PerlOutput output(aTHX);
    const tw::quenra::perfdata::CounterList list { perl.Texts(objects), perl.Texts(counters), perl.Texts(instances),
        perl.Texts(indexes) };
    const tw::quenra::perfdata::PerfSetup setup { tw::hostinfo::localPlatformVersion(),
        &tw::quenra::perfdata::PerfLibraryLoader() };
    const tw::quenra::perfdata::PerfData data = tw::quenra::perfdata::GetPerfDataEx(
        list, perl.Integer(ST(4)) != 0, perl.Text(ST(5)), setup, output);
    perl.StoreTexts(valid, data.valid);
    perl.StoreNumbers(results, data.results);
    perl.StoreNumbers(scale, data.scale);
    perl.StoreNumbers(scaled, data.scaled);
    RETVAL = data.collected;
    frame.Finish();
  OUTPUT:
    RETVAL

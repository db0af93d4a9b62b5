# Processes and modules.

IV
GetProcesses(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const processes = frame.Hash(0);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::PerlOutput output(aTHX);
    const tw::quenra::Records records = tw::quenra::processes::GetProcesses(output);
    perl.SetOutput(ST(1), std::int64_t { tw::quenra::machine::NumProcessors() });
    perl.StoreRecords(processes, records);
    RETVAL = static_cast<IV>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetAllModules(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const modules = frame.ResultArray(0);
    const tw::quenra::PerlValues perl(aTHX);
    const std::vector<std::string> files = tw::quenra::processes::GetAllModules();
    perl.StoreTexts(modules, files);
    RETVAL = !files.empty();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
TerminateProcess(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::processes::TerminateProcess(perl.Text(ST(0)), perl.Text(ST(1)), error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetPriorityClass(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::processes::SetPriorityClass(perl.Text(ST(0)), perl.Text(ST(1)), error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

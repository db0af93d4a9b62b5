# Printers and print jobs.

int
GetAllPrinters(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const printers = frame.Hash(0);
    const tw::quenra::PerlValues perl(aTHX);
    const std::string server = frame.Alias() == 1 ? perl.Text(ST(1)) : std::string();
    const tw::quenra::Records records
        = tw::quenra::printers::GetAllPrinters(tw::printers::PrintServer(server), server);
    perl.StoreRecords(printers, records);
    RETVAL = static_cast<int>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetAllPrinterJobs(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const jobs = frame.Hash(0);
    const tw::quenra::PerlValues perl(aTHX);
    const std::string server = frame.Alias() == 1 ? perl.Text(ST(1)) : std::string();
    const tw::quenra::Records records
        = tw::quenra::printers::GetAllPrinterJobs(tw::printers::PrintServer(server), std::time(nullptr));
    perl.StoreRecords(jobs, records);
    RETVAL = static_cast<int>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetJob(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::printers::SetJob(
        tw::printers::PrintServer(std::string()), perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetPrinterStatus(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::printers::SetPrinterStatus(
        tw::printers::PrintServer(std::string()), perl.Text(ST(0)), perl.Text(ST(1)), error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

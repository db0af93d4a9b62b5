# Scheduled jobs.

bool
AllScheduledJobs(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const jobs = frame.Hash(1);
    AV* const systems = frame.ResultArray(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::jobs::JobListing listing = tw::quenra::jobs::AllScheduledJobs(
        tw::quenra::jobs::ModuleJobTable(), perl.Text(ST(0)), tw::hostinfo::localComputerName());
    perl.StoreRecords(jobs, listing.jobs);
    perl.StoreTexts(systems, listing.systems);
    perl.SetOutput(ST(3), listing.error);
    RETVAL = listing.error.empty();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
DeleteJob(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::jobs::DeleteJob(tw::quenra::jobs::ModuleJobTable(), perl.Text(ST(0)),
        perl.Text(ST(1)), tw::hostinfo::localComputerName(), error);
    if (!RETVAL)
        perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
AddJob(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 7 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::jobs::JobArguments arguments { perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)),
        perl.Text(ST(3)), perl.Text(ST(4)), perl.Text(ST(5)), perl.Text(ST(6)) };
    std::string error;
    RETVAL = tw::quenra::jobs::AddJob(
        tw::quenra::jobs::ModuleJobTable(), arguments, tw::hostinfo::localComputerName(), error);
    perl.SetOutput(ST(7), error);
    frame.Finish();
  OUTPUT:
    RETVAL

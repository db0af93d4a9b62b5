# Logged-on users of the domain's systems.

bool
LoggedOnUsers(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const local = frame.Hash(0);
    HV* const session = frame.Hash(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::logons::LoggedOnResult users
        = tw::quenra::logons::LoggedOnUsers(
            _PATH_UTMP, tw::hostinfo::localComputerName(), tw::shares::SmbSessions::fromEnvironment());
    perl.StoreRecords(local, users.local);
    perl.StoreRecords(session, users.session);
    perl.SetOutput(ST(2), users.error);
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

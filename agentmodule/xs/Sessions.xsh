# Terminal server sessions and user configuration.

bool
WTSCheckSupport(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::sessions::WTSCheckSupport(error);
    perl.SetOutput(ST(0), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
WTSQueryUserConfig(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3, 4 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string buffer;
    std::string error;
    RETVAL = tw::quenra::sessions::WTSQueryUserConfig(buffer, error);
    perl.SetOutput(ST(3), buffer);
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
WTSSetUserConfig(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::sessions::WTSSetUserConfig(error);
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetAllTerminalServerSessions(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const data = frame.Hash(0);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::sessions::LogindSessions logind;
    tw::quenra::Records sessions;
    std::string error;
    RETVAL = tw::quenra::sessions::GetAllTerminalServerSessions(
        logind, tw::hostinfo::localComputerName(), sessions, error);
    perl.StoreRecords(data, sessions);
    perl.SetOutput(ST(1), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
WTSDisconnectSession(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::sessions::WTSDisconnectSession(perl.Text(ST(0)), error);
    perl.SetOutput(ST(1), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
WTSLogoffSession(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::sessions::LogindSessions logind;
    std::string error;
    RETVAL = tw::quenra::sessions::WTSLogoffSession(logind, perl.Text(ST(0)), error);
    perl.SetOutput(ST(1), error);
    frame.Finish();
  OUTPUT:
    RETVAL

int
WTSSendMessage(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::sessions::LogindSessions logind;
    std::string error;
    RETVAL = tw::quenra::sessions::WTSSendMessage(logind, perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), error);
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

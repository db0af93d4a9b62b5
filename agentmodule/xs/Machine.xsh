# Machine, user and domain information; timers, text utilities and ping.

void
Hello(...)
  PPCODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    tw::quenra::PerlOutput output(aTHX);
    tw::quenra::machine::Hello(output);
    frame.Finish();

bool
GetComputerName(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(0), tw::hostinfo::localComputerName());
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetUserName(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(0), tw::quenra::machine::UserName());
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetOSVersionEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(0), tw::quenra::machine::OsVersionText());
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
GetServerType(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0, 1 });
    const tw::quenra::PerlValues perl(aTHX);
    // This computer holds no domain role.
    perl.SetOutput(ST(0), std::string());
    perl.SetOutput(ST(1), std::string());
    RETVAL = 0;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
GetServerName(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(0), std::string());
    RETVAL = 0;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
GetNumProcessors(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    RETVAL = tw::quenra::machine::NumProcessors();
    frame.Finish();
  OUTPUT:
    RETVAL

IV
GetPDC(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(0), std::string());
    RETVAL = 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
DsGetDc(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0, 1, 2, 3, 4, 5, 6 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::Result<tw::quenra::machine::DomainController> found = tw::quenra::machine::FindDomainController();
    tw::quenra::machine::DomainController controller;
    std::string error;
    if (found)
        controller = found.value();
    else
        error = tw::quenra::FormatErrorText(static_cast<std::uint32_t>(found.status().code()), "DscGetDcName()").text;
    perl.SetOutput(ST(0), controller.name);
    perl.SetOutput(ST(1), controller.address);
    perl.SetOutput(ST(2), controller.addressType);
    perl.SetOutput(ST(3), controller.domain);
    perl.SetOutput(ST(4), controller.forest);
    perl.SetOutput(ST(5), controller.site);
    perl.SetOutput(ST(6), error);
    RETVAL = found.isOk();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ExitWindowsEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::machine::SystemPowerControl control;
    std::string error;
    RETVAL = tw::quenra::machine::ExitWindowsEx(perl.Text(ST(0)), perl.Text(ST(1)), control, error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
StartIntervalTimer(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    using tw::quenra::machine::kIntervalTimerKey;
    auto timer = tw::quenra::LoadInterpreterState<tw::quenra::machine::IntervalTimer>(aTHX_ kIntervalTimerKey);
    timer.Start(std::chrono::steady_clock::now());
    tw::quenra::StoreInterpreterState(aTHX_ kIntervalTimerKey, timer);
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
EndIntervalTimer(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    using tw::quenra::machine::kIntervalTimerKey;
    auto timer = tw::quenra::LoadInterpreterState<tw::quenra::machine::IntervalTimer>(aTHX_ kIntervalTimerKey);
    timer.End(std::chrono::steady_clock::now());
    tw::quenra::StoreInterpreterState(aTHX_ kIntervalTimerKey, timer);
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
ElapsedMilliseconds(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const auto timer = tw::quenra::LoadInterpreterState<tw::quenra::machine::IntervalTimer>(
        aTHX_ tw::quenra::machine::kIntervalTimerKey);
    RETVAL = static_cast<IV>(timer.ElapsedMilliseconds());
    frame.Finish();
  OUTPUT:
    RETVAL

bool
CreateTimestamp(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(0), tw::quenra::machine::TimestampText(tw::quenra::machine::Now()));
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
CreateString64(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(2), tw::quenra::machine::String64(perl.Text(ST(0)), perl.Text(ST(1))));
    RETVAL = 1;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
MultiByteToUTF8(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0, 1 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(0), tw::quenra::AnsiToUtf8(perl.Text(ST(0))));
    perl.SetOutput(ST(1), std::string());
    RETVAL = 1;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
PingICMP(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(5);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::Record fields;
    RETVAL = tw::quenra::machine::PingIcmp(
        { perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), perl.Text(ST(4)) }, fields);
    perl.StoreFields(results, fields);
    frame.Finish();
  OUTPUT:
    RETVAL

# Services: systemd's service units.

bool
EnumServicesStatus(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const services = frame.Hash(4);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::services::SystemdServices backend;
    tw::quenra::Records records;
    RETVAL = tw::quenra::services::EnumServicesStatus(backend, perl.Text(ST(0)),
        tw::text::DecimalNumber(perl.Text(ST(2))) != 0, true, perl.Text(ST(3)), records);
    perl.StoreRecords(services, records);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
EnumServicesStatusEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const services = frame.Hash(5);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::services::SystemdServices backend;
    tw::quenra::Records records;
    RETVAL = tw::quenra::services::EnumServicesStatus(backend, perl.Text(ST(0)),
        tw::text::DecimalNumber(perl.Text(ST(2))) != 0, tw::text::DecimalNumber(perl.Text(ST(3))) != 0,
        perl.Text(ST(4)), records);
    perl.StoreRecords(services, records);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
QueryServiceConfig(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const config = frame.Hash(3);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::services::SystemdServices backend;
    tw::quenra::Record fields;
    RETVAL = tw::quenra::services::QueryServiceConfig(backend, perl.Text(ST(0)), perl.Text(ST(2)), fields);
    perl.StoreFields(config, fields);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
CreateService(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 5 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::services::SystemdServices backend;
    std::string error;
    RETVAL = tw::quenra::services::CreateService(backend,
        { perl.Text(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))),
            tw::text::ContainsNoCase(perl.Text(ST(2)), "auto"), perl.Text(ST(3)), perl.Text(ST(4)) },
        error);
    perl.SetOutput(ST(5), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetServiceStatus(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::services::SystemdServices backend;
    RETVAL = tw::quenra::services::SetServiceStatus(backend, perl.Text(ST(0)), perl.Text(ST(2)), perl.Text(ST(3)));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
SetServiceStatusEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::services::SystemdServices backend;
    std::string error;
    RETVAL = tw::quenra::services::SetServiceStatusEx(
        backend, perl.Text(ST(0)), perl.Text(ST(2)), perl.Text(ST(3)), error);
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

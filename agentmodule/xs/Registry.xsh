# Registry convenience functions.

IV
RegEnumAllValues(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const values = frame.Hash(3);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::Records records;
    RETVAL = tw::quenra::registry::RegEnumAllValues(
        { perl.Integer(ST(0)), perl.Text(ST(1)) }, perl.Integer(ST(2)) != 0, records);
    perl.StoreRecords(values, records);
    frame.Finish();
  OUTPUT:
    RETVAL

IV
RegGetValue(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4, 5 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string value;
    std::string type;
    RETVAL = tw::quenra::registry::RegGetValue(
        { perl.Integer(ST(0)), perl.Text(ST(1)) }, perl.Integer(ST(2)) != 0, perl.Text(ST(3)), value, type);
    perl.SetOutput(ST(4), value);
    perl.SetOutput(ST(5), type);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OwnRegEnumKeys(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.Array(2);
    const tw::quenra::PerlValues perl(aTHX);
    std::vector<std::string> found;
    RETVAL = tw::quenra::registry::OwnRegEnumKeys(perl.Text(ST(0)), perl.Text(ST(1)), found);
    perl.StoreTexts(names, found);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OwnRegEnumValues(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const names = frame.Hash(2);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::Records records;
    RETVAL = tw::quenra::registry::OwnRegEnumValues(perl.Text(ST(0)), perl.Text(ST(1)), records);
    perl.StoreRecords(names, records);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OwnRegCreateKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::registry::OwnRegCreateKey(perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), error);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OwnRegSetValue(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::registry::OwnRegSetValue(
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), perl.Text(ST(4)), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OwnRegSetValueEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 5 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::registry::OwnRegSetValue(
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), perl.Text(ST(4)), error);
    perl.SetOutput(ST(5), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OwnRegDeleteValue(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::OwnRegDeleteValue(perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)));
    frame.Finish();
  OUTPUT:
    RETVAL

# Network shares: Samba user shares of this computer.

IV
GetAllSharedResources(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const shares = frame.Hash(0);
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::Records records
        = tw::quenra::shares::GetAllSharedResources(tw::shares::UserShares::fromEnvironment());
    perl.StoreRecords(shares, records);
    RETVAL = static_cast<IV>(records.size());
    frame.Finish();
  OUTPUT:
    RETVAL

IV
DeleteShare(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::shares::DeleteShare(tw::shares::UserShares::fromEnvironment(), perl.Text(ST(0)), error);
    perl.SetOutput(ST(1), error);
    frame.Finish();
  OUTPUT:
    RETVAL

IV
AddShare(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 7 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    // The password (1) is never stored; max_uses (5) is not read.
    RETVAL = tw::quenra::shares::AddShare(tw::shares::UserShares::fromEnvironment(),
        { perl.Text(ST(0)), tw::quenra::AnsiPath(perl.Text(ST(2))), tw::quenra::AnsiToUtf8(perl.Text(ST(3))),
            perl.Text(ST(4)), perl.Text(ST(6)) },
        error);
    perl.SetOutput(ST(7), error);
    frame.Finish();
  OUTPUT:
    RETVAL

IV
ModifyShare(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::shares::ModifyShare(tw::shares::UserShares::fromEnvironment(), perl.Text(ST(0)),
        perl.Text(ST(1)), tw::quenra::AnsiPath(perl.Text(ST(2))), tw::quenra::AnsiToUtf8(perl.Text(ST(3))), error);
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

IV
GetShareInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2, 3, 4 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string path;
    std::string remark;
    std::string error;
    RETVAL = tw::quenra::shares::GetShareInfo(
        tw::shares::UserShares::fromEnvironment(), perl.Text(ST(0)), perl.Text(ST(1)), path, remark, error);
    if (RETVAL == 1) {
        perl.SetOutput(ST(2), path);
        perl.SetOutput(ST(3), remark);
    }
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

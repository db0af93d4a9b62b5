# Blowfish and MD5 through QUENRA_Secure: true with the text in output, or
# false with output empty when the library cannot be bound. Keys and texts
# are bytes: a text Perl holds upgraded is read as the bytes it stands for.

bool
EncryptMD5(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::Result<std::string> digest
        = tw::quenra::helperlibs::EncryptMD5(tw::quenra::helperlibs::ModuleHelperLibraries().secure(), perl.Bytes(ST(0)));
    perl.SetOutput(ST(1), digest ? *digest : std::string());
    RETVAL = digest.isOk();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
EncryptBlowfish(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::Result<std::string> cipher = tw::quenra::helperlibs::EncryptBlowfish(
        tw::quenra::helperlibs::ModuleHelperLibraries().secure(), perl.Bytes(ST(0)), perl.Bytes(ST(1)));
    perl.SetOutput(ST(2), cipher ? *cipher : std::string());
    RETVAL = cipher.isOk();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
DecryptBlowfish(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::Result<std::string> plain = tw::quenra::helperlibs::DecryptBlowfish(
        tw::quenra::helperlibs::ModuleHelperLibraries().secure(), perl.Bytes(ST(0)), perl.Bytes(ST(1)));
    perl.SetOutput(ST(2), plain ? *plain : std::string());
    RETVAL = plain.isOk();
    frame.Finish();
  OUTPUT:
    RETVAL

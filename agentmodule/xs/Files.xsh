# Drives, files and paths.

IV
AllLogicalDrives(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.ResultArray(0);
    AV* const types = frame.ResultArray(1);
    AV* const sizes = frame.ResultArray(2);
    AV* const frees = frame.ResultArray(3);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::files::DriveListing listing;
    RETVAL = tw::quenra::files::AllLogicalDrives(tw::quenra::files::LocalDrives(), listing);
    using tw::quenra::Fill;
    perl.StoreTexts(names, listing.names, Fill::Append);
    perl.StoreTexts(types, listing.types, Fill::Append);
    perl.StoreList(sizes, std::vector<tw::quenra::Value>(listing.sizes.begin(), listing.sizes.end()), Fill::Append);
    perl.StoreList(frees, std::vector<tw::quenra::Value>(listing.frees.begin(), listing.frees.end()), Fill::Append);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetDriveInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const myComputer = frame.ResultArray(0);
    AV* const local = frame.ResultArray(1);
    frame.Outputs({ 2, 3, 4 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::files::DriveInfo info = tw::quenra::files::GetDriveInfo(tw::quenra::files::LocalDrives());
    perl.StoreTexts(myComputer, info.myComputer);
    perl.StoreTexts(local, info.local);
    perl.SetOutput(ST(2), info.sysdisk);
    perl.SetOutput(ST(3), info.winnt);
    perl.SetOutput(ST(4), info.system32);
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
FileAttributes(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1, 2, 3, 4, 5 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::files::FileFacts facts;
    RETVAL = tw::quenra::files::FileAttributes(tw::quenra::AnsiPath(perl.Text(ST(0))), facts);
    perl.SetOutput(ST(1), facts.attributes);
    perl.SetOutput(ST(2), facts.creation);
    perl.SetOutput(ST(3), facts.lastAccess);
    perl.SetOutput(ST(4), facts.lastWrite);
    perl.SetOutput(ST(5), facts.size);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ChecksumFile(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string checksum;
    RETVAL = tw::quenra::files::ChecksumFile(tw::quenra::AnsiPath(perl.Text(ST(0))), checksum);
    perl.SetOutput(ST(1), checksum);
    frame.Finish();
  OUTPUT:
    RETVAL

IV
BuildFileList(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const suffixes = frame.Array(2);
    AV* const names = frame.ResultArray(3);
    const tw::quenra::PerlValues perl(aTHX);
    const std::vector<std::string> found = tw::quenra::files::BuildFileList(tw::quenra::AnsiPath(perl.Text(ST(0))),
        tw::text::DecimalNumber(perl.Text(ST(1))) != 0, tw::quenra::AnsiToUtf8(perl.Texts(suffixes)));
    perl.StoreTexts(names, found);
    RETVAL = static_cast<IV>(found.size());
    frame.Finish();
  OUTPUT:
    RETVAL

IV
GetFileVersionInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1, 2, 3, 4, 5, 6, 7, 8 });
    const tw::quenra::PerlValues perl(aTHX);
    const auto resource = tw::quenra::files::VersionResource::FromFile(tw::quenra::AnsiPath(perl.Text(ST(0))));
    const char* const names[] = { "CompanyName", "FileDescription", "FileVersion", "InternalName",
        "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion" };
    for (I32 index = 0; index < 8; ++index)
        perl.SetOutput(ST(index + 1), resource ? resource->Value(names[index]) : std::string());
    RETVAL = resource ? 1 : 0;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
GetFileVersionInfoOther(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    const auto resource = tw::quenra::files::VersionResource::FromFile(tw::quenra::AnsiPath(perl.Text(ST(0))));
    if (resource)
        perl.SetOutput(ST(1), resource->Value("SpecialBuild"));
    RETVAL = resource ? 1 : 0;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
ExpandEnvironmentStrings(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string output;
    RETVAL = tw::quenra::files::ExpandEnvironmentStrings(perl.Text(ST(0)), output);
    perl.SetOutput(ST(1), output);
    frame.Finish();
  OUTPUT:
    RETVAL

IV
GetShortPathName(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1, 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string out;
    std::string error;
    RETVAL = tw::quenra::files::GetShortPathName(tw::quenra::AnsiPath(perl.Text(ST(0))), out, error) ? 1 : 0;
    perl.SetOutput(ST(1), out);
    if (RETVAL == 0)
        perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
CurrentDirectory(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    perl.SetOutput(ST(0), tw::quenra::files::CurrentDirectory());
    RETVAL = true;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetExecutableDirectory(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const std::string folder = tw::quenra::files::GetExecutableDirectory();
    perl.SetOutput(ST(0), folder);
    RETVAL = !folder.empty();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetApplicationPath(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string path;
    RETVAL = tw::quenra::files::GetApplicationPath(
        tw::quenra::AnsiToUtf8(perl.Text(ST(0))), tw::quenra::AnsiToUtf8(perl.Text(ST(1))), path);
    perl.SetOutput(ST(2), path);
    frame.Finish();
  OUTPUT:
    RETVAL

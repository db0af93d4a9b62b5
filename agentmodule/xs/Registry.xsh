# A hive still loaded when the script's interpreter ends is unloaded: its
# record ends with the process.
BOOT:
    tw::quenra::CallAtInterpreterEnd(aTHX_ +[] {
        tw::quenra::registry::UnloadHives(tw::quenra::registry::ModuleRegistryHandles()); });

# Registry convenience functions.

IV
RegEnumAllValues(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const values = frame.Hash(3);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::Records records;
    RETVAL = tw::quenra::registry::RegEnumAllValues(tw::quenra::registry::ModuleRegistryHandles(),
        { perl.Integer(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))) }, perl.Integer(ST(2)) != 0, records);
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
    RETVAL = tw::quenra::registry::RegGetValue(tw::quenra::registry::ModuleRegistryHandles(),
        { perl.Integer(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))) }, perl.Integer(ST(2)) != 0, perl.Text(ST(3)),
        value, type);
    perl.SetOutput(ST(4), value);
    perl.SetOutput(ST(5), type);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OwnRegEnumKeys(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const names = frame.ResultArray(2);
    const tw::quenra::PerlValues perl(aTHX);
    std::vector<std::string> found;
    RETVAL = tw::quenra::registry::OwnRegEnumKeys(
        perl.Text(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))), found);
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
    RETVAL = tw::quenra::registry::OwnRegEnumValues(
        perl.Text(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))), records);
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
    RETVAL = tw::quenra::registry::OwnRegCreateKey(perl.Text(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))),
        tw::quenra::AnsiToUtf8(perl.Text(ST(2))), error);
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
    RETVAL = tw::quenra::registry::OwnRegSetValue(perl.Text(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))),
        perl.Text(ST(2)), perl.Text(ST(3)), tw::quenra::AnsiToUtf8(perl.Text(ST(4))), error);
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
    RETVAL = tw::quenra::registry::OwnRegSetValue(perl.Text(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))),
        perl.Text(ST(2)), perl.Text(ST(3)), tw::quenra::AnsiToUtf8(perl.Text(ST(4))), error);
    perl.SetOutput(ST(5), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OwnRegDeleteValue(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::OwnRegDeleteValue(
        perl.Text(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))), perl.Text(ST(2)));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegCloseKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::ModuleRegistryHandles().Close(perl.Integer(ST(0))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegConnectRegistry(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::int64_t root = 0;
    RETVAL = tw::quenra::registry::RegConnectRegistry(perl.Text(ST(0)), perl.Integer(ST(1)), root) == 0;
    perl.SetOutput(ST(2), root, tw::quenra::Magic::Set);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegCreateKeyEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 7, 8 });
    const tw::quenra::PerlValues perl(aTHX);
    std::int64_t opened = 0;
    std::int64_t disposition = 0;
    // The class, options, access and security are not kept by this registry.
    RETVAL = tw::quenra::registry::RegCreateKeyEx(tw::quenra::registry::ModuleRegistryHandles(),
        perl.Integer(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))), opened, disposition) == 0;
    tw::quenra::PendingHandle key(opened, [](std::int64_t handle) {
        tw::quenra::registry::ModuleRegistryHandles().Close(handle); });
    perl.SetOutput(ST(7), opened, tw::quenra::Magic::Set);
    perl.SetOutput(ST(8), disposition, tw::quenra::Magic::Set);
    key.HandedOver();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegDeleteKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::RegDeleteKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiToUtf8(perl.Text(ST(1)))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegDeleteValue(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::RegDeleteValue(
        tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)), perl.Text(ST(1))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegEnumKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string name;
    RETVAL = tw::quenra::registry::RegEnumKey(
        tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)), perl.Integer(ST(1)), name) == 0;
    if (RETVAL)
        perl.SetOutput(ST(2), name, tw::quenra::Magic::Set);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegEnumValue(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2, 4, 5 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::registry::RawValue value;
    RETVAL = tw::quenra::registry::RegEnumValue(
        tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)), perl.Integer(ST(1)), value) == 0;
    if (RETVAL) {
        perl.SetOutput(ST(2), value.name);
        perl.SetOutput(ST(4), std::int64_t { value.type });
        if (const auto data = tw::quenra::registry::ScriptDataOf(value)) {
            if (const double* number = std::get_if<double>(&*data))
                perl.SetNumber(ST(5), *number);
            else
                perl.SetOutput(ST(5), std::get<std::string>(*data));
        }
    }
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegFlushKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::RegFlushKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegOpenKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::int64_t opened = 0;
    RETVAL = tw::quenra::registry::RegOpenKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiToUtf8(perl.Text(ST(1))), opened) == 0;
    tw::quenra::PendingHandle key(opened, [](std::int64_t handle) {
        tw::quenra::registry::ModuleRegistryHandles().Close(handle); });
    perl.SetOutput(ST(2), opened, tw::quenra::Magic::Set);
    key.HandedOver();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegOpenKeyEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    std::int64_t opened = 0;
    RETVAL = tw::quenra::registry::RegOpenKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiToUtf8(perl.Text(ST(1))), opened) == 0;
    tw::quenra::PendingHandle key(opened, [](std::int64_t handle) {
        tw::quenra::registry::ModuleRegistryHandles().Close(handle); });
    perl.SetOutput(ST(4), opened, tw::quenra::Magic::Set);
    key.HandedOver();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegQueryInfoKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1, 4, 5, 6, 7, 8, 9, 10, 11 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::registry::KeyInfo info;
    RETVAL = tw::quenra::registry::RegQueryInfoKey(
        tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)), info) == 0;
    using tw::quenra::Magic;
    perl.SetOutput(ST(1), info.className, Magic::Set);
    const std::uint32_t counts[] = { info.subKeys, info.maxSubKeyLength, info.maxClassLength, info.values,
        info.maxValueNameLength, info.maxValueDataLength, info.securityDescriptorLength };
    for (I32 index = 0; index < 7; ++index)
        perl.SetOutput(ST(4 + index), std::int64_t { counts[index] }, Magic::Set);
    if (RETVAL)
        perl.SetOutput(ST(11), info.lastWriteTime, Magic::Set);
    else
        perl.RunSetMagic(ST(11));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegQueryValueEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3, 4 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::registry::RawValue value;
    RETVAL = tw::quenra::registry::RegQueryValueEx(
        tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)), perl.Text(ST(1)), value) == 0;
    if (RETVAL) {
        perl.SetOutput(ST(3), std::int64_t { value.type });
        if (const auto data = tw::quenra::registry::ScriptDataOf(value)) {
            if (const double* number = std::get_if<double>(&*data))
                perl.SetNumber(ST(4), *number);
            else
                perl.SetOutput(ST(4), std::get<std::string>(*data));
        }
    }
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegSetValue(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    if (perl.Integer(ST(2)) != 1)
        frame.Die("Type was not REG_SZ, cannot set ", ST(1), "\n");
    RETVAL = tw::quenra::registry::RegSetValue(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiToUtf8(perl.Text(ST(1))), tw::quenra::AnsiToUtf8(perl.Text(ST(3)))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegSetValueEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    const std::int64_t type = perl.Integer(ST(3));
    if (type < 0 || type == 6 || type > 7)
        frame.Die("Type not supported, cannot set ", ST(1), "\n");
    const bool number = type == 4 || type == 5;
    // Strings, expandable strings and multi-strings are held in UTF-8, as
    // every text the registry keeps; binary and REG_NONE data are bytes.
    std::string text;
    if (type == 3)
        text = perl.Bytes(ST(4));
    else if (type == 0)
        text = perl.Text(ST(4));
    else if (!number)
        text = tw::quenra::AnsiToUtf8(perl.Text(ST(4)));
    const std::optional<std::string> bytes
        = tw::quenra::registry::ScriptDataBytes(type, text, number ? perl.Integer(ST(4)) : 0);
    RETVAL = tw::quenra::registry::RegSetValueEx(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        perl.Text(ST(1)), static_cast<std::uint32_t>(type), *bytes) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegGetKeySecurity(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string descriptor;
    RETVAL = tw::quenra::registry::RegGetKeySecurity(tw::quenra::registry::ModuleRegistryHandles(),
        perl.Integer(ST(0)), static_cast<std::uint32_t>(perl.Integer(ST(1))), descriptor) == 0;
    if (RETVAL)
        perl.SetOutput(ST(2), descriptor);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegSetKeySecurity(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::RegSetKeySecurity(tw::quenra::registry::ModuleRegistryHandles(),
        perl.Integer(ST(0)), static_cast<std::uint32_t>(perl.Integer(ST(1))), perl.Bytes(ST(2))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

IV
OwnRegGetSecurity(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2, 3 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string security;
    std::string error;
    RETVAL = tw::quenra::registry::OwnRegGetSecurity(
        perl.Text(ST(0)), tw::quenra::AnsiToUtf8(perl.Text(ST(1))), security, error);
    perl.SetOutput(ST(2), security);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegSaveKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::RegSaveKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiPath(perl.Text(ST(1)))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegRestoreKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    // The flags (third argument) change nothing here: a restore always
    // replaces the whole subtree.
    RETVAL = tw::quenra::registry::RegRestoreKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiPath(perl.Text(ST(1)))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegLoadKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::RegLoadKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiToUtf8(perl.Text(ST(1))), tw::quenra::AnsiPath(perl.Text(ST(2)))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegUnLoadKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::RegUnLoadKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiToUtf8(perl.Text(ST(1)))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegNotifyChangeKeyValue(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    // The event handle (3) is not read: the event form is refused.
    RETVAL = tw::quenra::registry::RegNotifyChangeKeyValue(tw::quenra::registry::ModuleRegistryHandles(),
        perl.Integer(ST(0)), tw::quenra::registry::ScriptFlag(perl.Integer(ST(1))),
        static_cast<std::uint32_t>(perl.Integer(ST(2))), tw::quenra::registry::ScriptFlag(perl.Integer(ST(4))),
        [&frame] { frame.RunSignalHandlers(); }) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
RegReplaceKey(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::registry::RegReplaceKey(tw::quenra::registry::ModuleRegistryHandles(), perl.Integer(ST(0)),
        tw::quenra::AnsiToUtf8(perl.Text(ST(1))), tw::quenra::AnsiPath(perl.Text(ST(2))),
        tw::quenra::AnsiPath(perl.Text(ST(3)))) == 0;
    frame.Finish();
  OUTPUT:
    RETVAL

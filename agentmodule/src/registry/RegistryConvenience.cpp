/*
 * Lists, reads and changes registry keys and values in single calls that open the key themselves.
 * RegEnumAllValues and RegGetValue start from a handle and a subkey; the OwnReg functions start
 * from a root's name and a subkey. Once open, the key's registry does the work at the key's path.
 * Values that are read pass through textsOf in both groups, so they get the same texts for the
 * same `expand`. Functions with an `error` output put the reason there, while the others tell a
 * failure only by what they return.
 */
#include "agentmodule/src/registry/RegistryConvenience.h"

#include <optional>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/registry/RegistryMirror.h"
#include "agentmodule/src/registry/RootKey.h"
#include "agentmodule/src/registry/ValueName.h"
#include "agentmodule/src/registry/ValueText.h"
#include "agentmodule/src/security/SecurityInfo.h"
#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"
#include "platform/security/FileSecurity.h"

namespace tw::quenra::registry {
namespace {

// The key a change is made in, with `error` cleared; the open's report in
// `error` when it fails.
Result<RegistryKey> openForChange(std::string_view root, std::string_view subkey, std::string& error)
{
    Result<RegistryKey> opened = OpenRootKeyReport(root, subkey);
    error = opened ? std::string() : opened.status().message();
    return opened;
}

// The type stays a number here, so that a caller can hand out the number, its name or both.
struct ValueTexts {
    std::string name;
    std::uint32_t type;
    std::string text;
};

// Only the two string types get the NUL, on a copy: "abc" reaches RegValueText as four bytes,
// while other data goes as stored. The type returned is that of the stored value, whatever
// `expand` does to the text.
ValueTexts textsOf(const tw::registry::RegistryValue& value, bool expand)
{
    const auto type = static_cast<std::uint32_t>(value.type);
    // The system hands string data out with its terminating NUL.
    std::string data = value.data;
    if (value.type == tw::registry::ValueType::String || value.type == tw::registry::ValueType::ExpandString)
        data.push_back('\0');
    return { value.name, type, RegValueText(type, expand, data) };
}

// Keeps the order in which the registry lists the values. Only the listing can fail; an empty list
// is a success.
Result<std::vector<ValueTexts>> valueTexts(const RegistryKey& key, bool expand)
{
    const auto values = key.registry.values(key.path);
    if (!values)
        return values.status();
    std::vector<ValueTexts> texts;
    for (const tw::registry::RegistryValue& value : *values)
        texts.push_back(textsOf(value, expand));
    return texts;
}

// An empty `subkey` is left out together with its backslash, so "" and "A" give "A" rather than
// "\A"; "Software" and "A" give "Software\A".
std::string joinPath(std::string_view subkey, std::string_view name)
{
    if (subkey.empty())
        return std::string(name);
    return std::string(subkey) + "\\" + std::string(name);
}

// Only the status's code is used, as the error number to format; the status's own message is
// dropped.
std::string errorOf(const Status& status, std::string_view context)
{
    return FormatErrorText(static_cast<std::uint32_t>(status.code()), context).text;
}

} // namespace

// Returns the number of values. 0 stands for a key that cannot be opened or listed as well as for
// one without values, and `values` is empty in each case.
int RegEnumAllValues(RegistryHandles& handles, const HandleKey& key, bool expand, Records& values)
{
    values.clear();
    const Result<RegistryKey> opened = handles.Open(key.handle, key.subkey);
    if (!opened)
        return 0;
    const auto texts = valueTexts(*opened, expand);
    if (!texts)
        return 0;
    for (const ValueTexts& each : *texts) {
        values.push_back({ each.name,
            { { "value", each.text }, { "type", std::int64_t { each.type } },
                { "type_text", std::string(RegTypeName(each.type)) } } });
    }
    return static_cast<int>(values.size());
}

// Returns 1 when the value was found, even if its text is empty, so a caller has to go by the
// result and not by `value`. On 0 both outputs are empty. They are cleared before `name` is used,
// so `name` must not be a view into either.
int RegGetValue(RegistryHandles& handles, const HandleKey& key, bool expand, std::string_view name, std::string& value,
    std::string& type)
{
    value.clear();
    type.clear();
    const Result<RegistryKey> opened = handles.Open(key.handle, key.subkey);
    if (!opened)
        return 0;
    // The registry's own rule for names, so that the value read is the one
    // that setting or deleting by this name reaches.
    const auto found = opened->registry.value(opened->path, StoredValueName(*opened, name));
    if (!found)
        return 0;
    const ValueTexts texts = textsOf(*found, expand);
    value = texts.text;
    type = RegTypeName(texts.type);
    return 1;
}

// False means that there are no names to give: the key did not open, its subkeys could not be
// listed, or it has none.
bool OwnRegEnumKeys(std::string_view root, std::string_view subkey, std::vector<std::string>& names)
{
    names.clear();
    const Result<RegistryKey> opened = OpenRootKey(root, subkey);
    if (!opened)
        return false;
    auto found = opened->registry.subKeys(opened->path);
    if (found)
        names = std::move(*found);
    return !names.empty();
}

bool OwnRegEnumValues(std::string_view root, std::string_view subkey, Records& values)
{
    values.clear();
    const Result<RegistryKey> opened = OpenRootKey(root, subkey);
    // Both branches must have one type, so the failed open's status is wrapped as a failed list,
    // and the single test below covers both failures.
    const auto texts = opened ? valueTexts(*opened, true) : Result<std::vector<ValueTexts>>(opened.status());
    if (!texts)
        return false;
    for (const ValueTexts& each : *texts)
        values.push_back({ each.name, { { "type", std::string(RegTypeName(each.type)) }, { "value", each.text } } });
    return !values.empty();
}

// The parent key must open first; the new key's path is then built from the opened key's path, not
// from `subkey`. `error` is empty on success.
bool OwnRegCreateKey(std::string_view root, std::string_view subkey, std::string_view newkey, std::string& error)
{
    const Result<RegistryKey> opened = openForChange(root, subkey, error);
    if (!opened)
        return false;
    const Status created = opened->registry.createKey(joinPath(opened->path, newkey));
    if (!created)
        error = errorOf(created, "Creating registry subkey");
    return created.isOk();
}

bool OwnRegSetValue(std::string_view root, std::string_view subkey, std::string_view name, std::string_view type,
    std::string_view value, std::string& error)
{
    const Result<RegistryKey> opened = openForChange(root, subkey, error);
    if (!opened)
        return false;
    std::optional<tw::registry::RegistryValue> written;
    // A double word holds 32 unsigned bits: 3000000000 and 4294967295 are
    // written whole, not clamped to the largest signed 32-bit number.
    if (text::ContainsNoCase(type, "REG_DWORD"))
        written = tw::registry::RegistryValue::dword(StoredValueName(*opened, name), text::DecimalBits(value));
    else if (text::ContainsNoCase(type, "REG_SZ"))
        written = tw::registry::RegistryValue::string(StoredValueName(*opened, name), value);
    // Still empty when neither name occurs in `type`. "REG_EXPAND_SZ" ends here, since it does not
    // contain "REG_SZ" as one piece, and nothing is written.
    if (!written) {
        error = "Unsupported type: " + std::string(type);
        return false;
    }
    const Status done = opened->registry.setValue(opened->path, *written);
    if (!done)
        error = errorOf(done, "Creating registry value");
    return done.isOk();
}

int OwnRegGetSecurity(std::string_view root, std::string_view subkey, std::string& security, std::string& error)
{
    security.clear();
    error.clear();
    const Result<RegistryKey> opened = OpenRootKeyForSecurity(root, subkey);
    if (!opened) {
        error = opened.status().message();
        return 0;
    }
    // The key's security is that of the folder the registry gives for it. A failure to find the
    // folder is carried on as a failed descriptor, so both are reported in the same way.
    const auto folder = opened->registry.folderOf(opened->path);
    const Result<secdesc::SecurityDescriptor> descriptor = folder
        ? secdesc::fileSecurityDescriptor(folder->string())
        : Result<secdesc::SecurityDescriptor>(folder.status());
    if (!descriptor) {
        error = errorOf(descriptor.status(), "RegGetKeySecurity");
        return 0;
    }
    security::SidNameCache names;
    security::SecurityInfo info;
    info.parse(&*descriptor, names);
    security = info.format();
    return 1;
}

bool OwnRegDeleteValue(std::string_view root, std::string_view subkey, std::string_view name)
{
    const Result<RegistryKey> opened = OpenRootKey(root, subkey);
    // The name goes through StoredValueName as in OwnRegSetValue and RegGetValue, so all three
    // reach the same value. The && keeps a key that failed to open from being used.
    return opened && opened->registry.deleteValue(opened->path, StoredValueName(*opened, name)).isOk();
}

} // namespace tw::quenra::registry

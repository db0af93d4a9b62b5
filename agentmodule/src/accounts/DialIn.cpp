/*
 * Reads and writes the dial-in settings of accounts through functions looked up by name in a
 * library that is loaded for each call. Both operations go the same way: load, resolve the entry
 * points, ask for the server that holds the accounts, then call the library with that server's
 * name. Settings travel as a RasUser0, whose privilege byte carries the flags. A library code of 0
 * means success.
 */
#include "agentmodule/src/accounts/DialIn.h"

#include <algorithm>

#include "common/text/StringUtilities.h"
#include "platform/codec/TextCodec.h"
#include "platform/hostinfo/PlatformIdentity.h"

namespace tw::quenra::accounts {
namespace {

constexpr std::string_view kLibrary = "rassapi.dll";
// Room for two backslashes, a name of 15 characters and the ending NUL: 2 + 15 + 1 = 18.
constexpr std::size_t kServerLength = 18;
constexpr std::size_t kErrorLength = 512;
// One less than the 129 units of RasUser0::phoneNumber, so a number of full length still ends in a
// NUL.
constexpr std::size_t kNumberLength = 128;
constexpr std::uint8_t kNoCallback = 0x1;
constexpr std::uint8_t kAdminSetCallback = 0x2;
constexpr std::uint8_t kCallerSetCallback = 0x4;
constexpr std::uint8_t kDialin = 0x8;

std::u16string computerUnc()
{
    std::string name = hostinfo::localComputerName();
    // The minimum only ever shortens the name; resizing straight to 15 would pad a shorter one
    // with NULs.
    name.resize(std::min<std::size_t>(name.size(), 15));
    return u"\\\\" + codec::utf8ToUtf16(name);
}

// The cast is unchecked: Function must match the signature the library really has. A missing entry
// point comes back as null, which the callers test before any call.
template <typename Function> Function entry(const loader::LoadedLibrary& library, std::string_view name)
{
    return reinterpret_cast<Function>(library.entryPoint(name));
}

std::int64_t bit(std::uint8_t privilege, std::uint8_t mask)
{
    return (privilege & mask) != 0 ? 1 : 0;
}

std::string textOf(const char16_t* text, std::size_t limit)
{
    // The search stops at `limit`, so a buffer without a NUL is read to its end and no further.
    return codec::utf16ToUtf8(std::u16string_view(text, std::find(text, text + limit, u'\0') - text));
}

} // namespace

std::optional<Records> GetRasInfo(const loader::LibraryLoader& loader, const std::vector<std::string>& accounts)
{
    // The function pointers below point into this library, so it must stay in scope until the last
    // call through them.
    auto library = loader.load(kLibrary, loader::LibraryLifetime::Call);
    if (!library)
        return std::nullopt;
    const auto getServer = entry<RasGetUserAccountServer>(*library, "RasAdminGetUserAccountServer");
    const auto getInfo = entry<RasUserGetInfo>(*library, "RasAdminUserGetInfo");
    if (getServer == nullptr || getInfo == nullptr)
        return std::nullopt;
    char16_t server[kServerLength] = {};
    if (getServer(nullptr, computerUnc().c_str(), server) != 0)
        return std::nullopt;
    Records records;
    for (const std::string& account : accounts) {
        // Declared inside the loop so that each account starts from zeroed fields and takes
        // nothing over from the one before.
        RasUser0 info;
        if (getInfo(server, codec::utf8ToUtf16(account).c_str(), &info) != 0) {
            // An account that cannot be read still gets a record, with "found" 0 as its only
            // field.
            records.push_back({ account, { { "found", std::int64_t { 0 } } } });
            continue;
        }
        const std::uint8_t p = info.privilege;
        // The number is passed on only with the admin-set bit and is empty otherwise, whatever the
        // library filled in. Privilege 0x0A gives 1 for admin_set_callback and dialin_privilege, 0
        // for the other two.
        records.push_back({ account,
            { { "found", std::int64_t { 1 } }, { "no_callback", bit(p, kNoCallback) },
                { "admin_set_callback", bit(p, kAdminSetCallback) },
                { "caller_set_callback", bit(p, kCallerSetCallback) }, { "dialin_privilege", bit(p, kDialin) },
                { "phone_number",
                    (p & kAdminSetCallback) ? textOf(info.phoneNumber, std::size(info.phoneNumber))
                                            : std::string() } } });
    }
    return records;
}

bool SetRasUserInfo(
    const loader::LibraryLoader& loader, std::string_view account, const RasSettings& settings, std::string& error)
{
    auto library = loader.load(kLibrary, loader::LibraryLifetime::Call);
    if (!library) {
        error = "Cannot load library rassapi.dll";
        return false;
    }
    const auto getServer = entry<RasGetUserAccountServer>(*library, "RasAdminGetUserAccountServer");
    const auto setInfo = entry<RasUserSetInfo>(*library, "RasAdminUserSetInfo");
    const auto errorString = entry<RasGetErrorString>(*library, "RasAdminGetErrorString");
    if (getServer == nullptr || setInfo == nullptr || errorString == nullptr) {
        error = "rassapi.dll lacks an entry point of the remote access administration";
        return false;
    }
    char16_t server[kServerLength] = {};
    if (getServer(nullptr, computerUnc().c_str(), server) != 0)
        return false;
    RasUser0 info;
    // The four switches are combined as given, without a check for contradictions: admin and perm
    // give 0x2 | 0x8 = 0x0A.
    info.privilege = static_cast<std::uint8_t>((settings.admin ? kAdminSetCallback : 0)
        | (settings.caller ? kCallerSetCallback : 0) | (settings.none ? kNoCallback : 0)
        | (settings.perm ? kDialin : 0));
    // The call-back number's room counts UTF-16 units; a character beyond
    // U+FFFF that would not fit whole is left out, never stored as half a pair.
    const std::u16string units = codec::utf8ToUtf16(settings.number);
    const std::u16string_view number = text::cutUtf16(units, kNumberLength);
    // No NUL is copied; the zeroed array supplies it after the last unit.
    std::copy(number.begin(), number.end(), info.phoneNumber);
    const std::u16string user = codec::utf8ToUtf16(account);
    std::uint32_t code = 0;
    if (settings.perm) {
        code = setInfo(server, user.c_str(), &info);
    } else {
        // The system takes the call-back settings only with the dial-in
        // permission; the second write takes the permission away again.
        info.privilege |= kDialin;
        code = setInfo(server, user.c_str(), &info);
        if (code == 0) {
            // The complement is computed as an int, hence the cast back to 8 bits: 0x0A & 0xF7
            // leaves 0x02.
            info.privilege &= static_cast<std::uint8_t>(~kDialin);
            code = setInfo(server, user.c_str(), &info);
        }
    }
    if (code == 0)
        return true;
    char16_t text[kErrorLength] = {};
    // Here too 0 means success; if the library has no text for the code, the number itself is
    // reported.
    if (errorString(code, text, kErrorLength) == 0)
        error = textOf(text, kErrorLength);
    else
        error = "Remote access error " + std::to_string(code);
    return false;
}

} // namespace tw::quenra::accounts

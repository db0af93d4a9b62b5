#pragma once
// The account databases as text files: passwd, shadow and group lines, and
// the settings files of the account policy ("KEY value" as in login.defs,
// "key = value" as in pwquality.conf). Parsers take the text and never fail:
// a line that does not have the fields of its format is skipped, and so are
// comment lines ("#") as the C library skips them. Pure and thread-safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::accounts {

struct PasswdEntry {
    std::string name;
    std::string password; // "x" when the hash is in shadow
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    std::string gecos;
    std::string home;
    std::string shell;
};

// Days since 1970-01-01; nothing for an empty field.
using Days = std::optional<std::int64_t>;

struct ShadowEntry {
    std::string name;
    std::string hash; // a leading "!" locks the password
    Days lastChange; // 0: the password must be changed at the next logon
    Days minimum;
    Days maximum;
    Days warning;
    Days inactive;
    Days expire;
};

struct GroupEntry {
    std::string name;
    std::uint32_t gid = 0;
    std::vector<std::string> members; // supplementary members, in the file's order
};

std::vector<PasswdEntry> parsePasswd(std::string_view text);
std::vector<ShadowEntry> parseShadow(std::string_view text);
std::vector<GroupEntry> parseGroup(std::string_view text);

// The first GECOS field (the full name).
std::string fullNameOf(std::string_view gecos);

enum class SettingsSyntax {
    Blank, // "KEY value" (login.defs)
    Equals, // "key = value" (pwquality.conf, faillock.conf, pwhistory.conf)
};

// The value of `key` (exact case) in a settings text; the last line setting
// it wins, comment lines ("#") are skipped. In the "key = value" files a "#"
// anywhere starts a comment, as the PAM modules read them ("deny = 5 # note"
// sets 5); login.defs has comment lines only. A key without a value (a flag
// of faillock.conf) reads as the empty text.
std::optional<std::string> settingValue(std::string_view text, std::string_view key, SettingsSyntax syntax);
// The value of `key` in a faillock.conf text, as settingValue reads it, with
// the word pam_faillock takes for a number: an unlock_time of "never" is
// "0", a lockout that lasts until its tally is reset.
std::optional<std::string> faillockValue(std::string_view text, std::string_view key);
// The longest unlock_time and fail_interval pam_faillock takes, in seconds:
// for a longer one, or a negative one, it keeps its default.
inline constexpr std::int64_t kLongestFaillockTime = 7 * 24 * 3600;
// The unlock_time or fail_interval in force for `stored` seconds: the time
// itself where pam_faillock takes it, else its default `fallback`.
constexpr std::int64_t faillockTimeInForce(std::int64_t stored, std::int64_t fallback)
{
    return stored >= 0 && stored <= kLongestFaillockTime ? stored : fallback;
}

// The text with `key` set to `value`: the first active line setting it is
// replaced, later ones removed, every other line kept as it was; a key not
// set yet is appended.
std::string withSetting(std::string_view text, std::string_view key, std::string_view value, SettingsSyntax syntax);

} // namespace tw::accounts

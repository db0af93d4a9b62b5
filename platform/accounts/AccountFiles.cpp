/*
 * Reads passwd, shadow, group and settings files from text already in memory, and rewrites single
 * settings. The account parsers take lines from forEachEntry, cut them with splitFields, and skip
 * a line they cannot use without reporting it. Settings go through settingLine both when read and
 * when changed, so both agree on what counts as a setting. The helpers pass views into the
 * caller's text; the results are copies that may outlive it.
 */
#include "platform/accounts/AccountFiles.h"

#include <charconv>

#include "common/text/StringUtilities.h"

namespace tw::accounts {
namespace {

// Keeps empty fields: "a::b" gives three fields, and an empty line gives one empty field. The
// parsers rely on this when they count fields.
std::vector<std::string_view> splitFields(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

template <typename Handler> void forEachLine(std::string_view text, Handler handle)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        handle(text.substr(start, end - start));
        // Steps over the newline. After a final newline this equals the size and ends the loop, so
        // two lines that each end in one give two calls, not a third with an empty line.
        start = end + 1;
    }
}

// Calls `handle(entry)` for each entry line of an account database, as the
// C library reads passwd, shadow and group: blanks before an entry are
// dropped, and blank lines and comment lines ("#") are no entries.
template <typename Handler> void forEachEntry(std::string_view text, Handler handle)
{
    forEachLine(text, [&](std::string_view line) {
        const std::size_t start = line.find_first_not_of(" \t\v\f\r");
        if (start != std::string_view::npos && line[start] != '#')
            handle(line.substr(start));
    });
}

template <typename Number> std::optional<Number> parseNumber(std::string_view text)
{
    Number value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be the number: "12x", " 5" and, for 32 bits, 4294967296 are refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// An empty field, common in shadow, gives no number and the entry is kept; a bad uid or gid drops
// its entry instead.
Days parseDays(std::string_view field)
{
    return parseNumber<std::int64_t>(field);
}

std::string_view trimmed(std::string_view text)
{
    return text::TrimAscii(text, " \t\r");
}

// The key and value of an active settings line; nothing for comments and blanks.
std::optional<std::pair<std::string_view, std::string_view>> settingLine(std::string_view line, SettingsSyntax syntax)
{
    // The PAM modules and libpwquality end a line of their files at its first
    // "#"; login.defs knows comment lines only.
    const std::string_view body = trimmed(syntax == SettingsSyntax::Equals ? line.substr(0, line.find('#')) : line);
    if (body.empty() || body.front() == '#')
        return std::nullopt;
    const std::size_t split = syntax == SettingsSyntax::Blank ? body.find_first_of(" \t") : body.find('=');
    // A word alone, such as a flag, is a key with an empty value, which settingValue reports as
    // set and not as missing.
    if (split == std::string_view::npos)
        return std::pair { trimmed(body), std::string_view() };
    return std::pair { trimmed(body.substr(0, split)), trimmed(body.substr(split + 1)) };
}

} // namespace

std::vector<PasswdEntry> parsePasswd(std::string_view text)
{
    std::vector<PasswdEntry> entries;
    forEachEntry(text, [&](std::string_view line) {
        const auto fields = splitFields(line, ':');
        if (fields.size() != 7 || fields[0].empty())
            return;
        const auto uid = parseNumber<std::uint32_t>(fields[2]);
        const auto gid = parseNumber<std::uint32_t>(fields[3]);
        if (!uid || !gid)
            return;
        entries.push_back({ std::string(fields[0]), std::string(fields[1]), *uid, *gid, std::string(fields[4]),
            std::string(fields[5]), std::string(fields[6]) });
    });
    return entries;
}

std::vector<ShadowEntry> parseShadow(std::string_view text)
{
    std::vector<ShadowEntry> entries;
    forEachEntry(text, [&](std::string_view line) {
        const auto fields = splitFields(line, ':');
        // Trailing empty fields count: "ann:*:19000:0:99999:7:::" has eight colons and so nine
        // fields. The ninth is not kept.
        if (fields.size() != 9 || fields[0].empty())
            return;
        entries.push_back({ std::string(fields[0]), std::string(fields[1]), parseDays(fields[2]), parseDays(fields[3]),
            parseDays(fields[4]), parseDays(fields[5]), parseDays(fields[6]), parseDays(fields[7]) });
    });
    return entries;
}

std::vector<GroupEntry> parseGroup(std::string_view text)
{
    std::vector<GroupEntry> entries;
    forEachEntry(text, [&](std::string_view line) {
        const auto fields = splitFields(line, ':');
        if (fields.size() != 4 || fields[0].empty())
            return;
        const auto gid = parseNumber<std::uint32_t>(fields[2]);
        if (!gid)
            return;
        GroupEntry entry { std::string(fields[0]), *gid, {} };
        if (!fields[3].empty())
            for (std::string_view member : splitFields(fields[3], ','))
                if (!member.empty())
                    entry.members.emplace_back(member);
        entries.push_back(std::move(entry));
    });
    return entries;
}

std::string fullNameOf(std::string_view gecos)
{
    return std::string(gecos.substr(0, gecos.find(',')));
}

// The last line with the key wins, as its value overwrites those of earlier lines.
std::optional<std::string> settingValue(std::string_view text, std::string_view key, SettingsSyntax syntax)
{
    std::optional<std::string> value;
    forEachLine(text, [&](std::string_view line) {
        const auto setting = settingLine(line, syntax);
        if (setting && setting->first == key)
            value = std::string(setting->second);
    });
    return value;
}

std::optional<std::string> faillockValue(std::string_view text, std::string_view key)
{
    std::optional<std::string> value = settingValue(text, key, SettingsSyntax::Equals);
    // pam_faillock takes "never" and 0 alike for this key, so callers need to handle only the
    // number.
    if (key == "unlock_time" && value == "never")
        value = "0";
    return value;
}

// Puts the new line where the key first stood and drops later ones, so that no old value overrides
// it. With deny set to 4, the lines "deny = 3", "silent", "deny = 5" become "deny = 4", "silent".
// Comment lines stay, but a comment behind a replaced value goes.
std::string withSetting(std::string_view text, std::string_view key, std::string_view value, SettingsSyntax syntax)
{
    const std::string line = std::string(key) + (syntax == SettingsSyntax::Blank ? "\t" : " = ") + std::string(value);
    std::string result;
    bool written = false;
    forEachLine(text, [&](std::string_view existing) {
        const auto setting = settingLine(existing, syntax);
        if (setting && setting->first == key) {
            if (!written)
                result += line + '\n';
            written = true;
            return;
        }
        result.append(existing);
        result += '\n';
    });
    // Also covers an empty text, which becomes the one new line.
    if (!written)
        result += line + '\n';
    return result;
}

} // namespace tw::accounts

/*
 * Translates the numbers of a security descriptor into the words and letters shown to users. An
 * access mask is first decoded into a set of flags and then written as letters, while entry flags,
 * entry types and account types are looked up in small tables.
 */
#include "agentmodule/src/security/SecurityText.h"

#include <array>
#include <utility>

#include "platform/security/AccessMask.h"

namespace tw::quenra::security {

namespace {

constexpr std::uint32_t kAllRights = 0x1F03FF;

bool hasAll(std::uint32_t mask, std::uint32_t bits)
{
    // Every bit is required because the rights overlap: read (0x120089) and write (0x120116) share
    // 0x120000, so testing for any common bit would report W for a read-only mask.
    return (mask & bits) == bits;
}

} // namespace

AccessLetters decodeAccessMask(std::uint32_t mask)
{
    AccessLetters letters;
    // Must come before the single letters. A mask of 0x1F01FF lacks 0x200 and so falls through to
    // "RWXDPO" instead of "All".
    if (hasAll(mask, kAllRights)) {
        letters.all = true;
        return letters;
    }
    letters.read = hasAll(mask, secdesc::kFileRead);
    letters.write = hasAll(mask, secdesc::kFileWrite);
    letters.execute = hasAll(mask, secdesc::kFileExecute);
    letters.del = hasAll(mask, secdesc::kDelete);
    letters.permissions = hasAll(mask, secdesc::kWriteDac);
    letters.owner = hasAll(mask, secdesc::kWriteOwner);
    return letters;
}

std::string accessLettersText(const AccessLetters& letters)
{
    if (letters.all)
        return "All";
    std::string text;
    const std::array<std::pair<bool, char>, 6> flags { { { letters.read, 'R' }, { letters.write, 'W' },
        { letters.execute, 'X' }, { letters.del, 'D' }, { letters.permissions, 'P' }, { letters.owner, 'O' } } };
    for (const auto& [set, letter] : flags)
        if (set)
            text.push_back(letter);
    return text;
}

std::string aceFlagsText(std::uint8_t flags)
{
    constexpr std::array<std::pair<std::uint8_t, std::string_view>, 7> kNames { {
        { 0x01, "Object_inherit" },
        { 0x02, "Container_inherit" },
        { 0x04, "No_propagate_inherit" },
        { 0x08, "Inherit_only" },
        { 0x1F, "Valid_inherit" },
        { 0x40, "Success" },
        { 0x80, "Fail" },
    } };
    std::string text;
    for (const auto& [mask, name] : kNames) {
        // Any common bit is enough here, so 0x03 gives
        // "Object_inherit+Container_inherit+Valid_inherit" and 0x10 gives "Valid_inherit" alone;
        // 0x20 matches no row.
        if ((flags & mask) == 0)
            continue;
        if (!text.empty())
            text += "+";
        text += name;
    }
    return text;
}

std::string_view aceTypeWord(std::uint8_t type)
{
    constexpr std::array<std::string_view, 4> kWords { "Allow", "Deny", "Audit", "Alarm" };
    return type < kWords.size() ? kWords[type] : std::string_view();
}

std::string_view sidNameUseText(int type)
{
    constexpr std::array<std::string_view, 7> kWords { "User", "Group", "Domain", "Alias", "WellKnownGroup",
        "DeletedAccount", "Invalid" };
    // Types count from 1 while the table counts from 0; the range check runs first, so zero and
    // negative values never reach the cast.
    return type >= 1 && type <= 7 ? kWords[static_cast<std::size_t>(type - 1)] : std::string_view("Unknown");
}

} // namespace tw::quenra::security

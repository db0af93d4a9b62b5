#pragma once
// The words and letters of the module's security text: access letters of a
// mask, entry flag names and account type words.

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::quenra::security {

struct AccessLetters {
    bool all = false; // every bit of 0x1F03FF; no letter is set then
    bool read = false; // R: 0x120089
    bool write = false; // W: 0x120116
    bool execute = false; // X: 0x1200A0
    bool del = false; // D: 0x10000
    bool permissions = false; // P: 0x40000
    bool owner = false; // O: 0x80000

    bool operator==(const AccessLetters&) const = default;
};

AccessLetters decodeAccessMask(std::uint32_t mask);

// "R", "W", "X", "D", "P", "O" in that order for the letters set, or "All".
std::string accessLettersText(const AccessLetters& letters);

// The names of an entry's flags joined by "+": Object_inherit, Container_inherit,
// No_propagate_inherit, Inherit_only, Valid_inherit (any of 0x1F), Success, Fail.
std::string aceFlagsText(std::uint8_t flags);

// "Allow", "Deny", "Audit", "Alarm" for entry types 0 to 3; empty for others.
std::string_view aceTypeWord(std::uint8_t type);

// "User", "Group", "Domain", "Alias", "WellKnownGroup", "DeletedAccount",
// "Invalid" for account types 1 to 7, "Unknown" for any other.
std::string_view sidNameUseText(int type);

} // namespace tw::quenra::security

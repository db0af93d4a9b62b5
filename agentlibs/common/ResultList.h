#pragma once
// The result lists of the helper libraries: one malloc'ed buffer of 8-bit
// entries, each followed by a terminator byte, the whole followed by an end
// marker of NUL bytes. A reader stops at the first empty entry (NUL
// terminators) or at the first NUL where an entry would begin (other
// terminators), so entries with a NUL terminator must not be empty.
//
// The buffer is released with std::free, which each library's own free
// function calls.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace tw::agentlibs {

struct ListFormat {
    char terminator; // after each entry
    std::size_t endBytes; // NUL bytes after the last terminator
};

// Entries ended by NUL, the list by two more NULs (an empty list: two NULs).
inline constexpr ListFormat kDoubleNulList { '\0', 2 };
// Entries ended by 0xFF, the list by two NULs; entries may be empty.
inline constexpr ListFormat kMarkedList { '\xFF', 2 };
// Entries ended by NUL, the list by one more NUL (an empty list: one NUL).
inline constexpr ListFormat kNulList { '\0', 1 };
// Entries ended by 0x01, the list by one NUL (an empty list: one NUL);
// entries may be empty.
inline constexpr ListFormat kSohList { '\x01', 1 };

// The list of `entries` in `format`; null only when memory runs out. A byte
// of an entry that a reader would take for the entry's end, its format's
// terminator or a NUL (which ends an entry or the list in every format), is
// written as a blank, so each entry reads back as one entry in its place.
char* BuildResultList(std::span<const std::string> entries, ListFormat format);

// The entries of a list of NUL-ended entries as callers hand them in: up to
// the first NUL that directly follows an entry's NUL, so only the first entry
// can be empty ("\0\0" is one empty entry); none for a null list.
std::vector<std::string> ReadNulSeparatedList(const char* list);
// Exactly `count` NUL-ended entries, empty ones included, for a caller that
// says how many its list holds; none for a null list.
std::vector<std::string> ReadNulSeparatedEntries(const char* list, std::size_t count);

} // namespace tw::agentlibs

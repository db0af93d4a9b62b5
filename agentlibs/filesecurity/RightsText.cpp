/*
 * Turns an access mask into names by one pass over a constant table, so the order of the rows is
 * the order of the names in the text.
 */
#include "agentlibs/filesecurity/RightsText.h"

#include <array>
#include <string_view>

namespace tw::agentlibs::filesecurity {

namespace {

struct RightsRow {
    std::uint32_t mask;
    std::string_view name;
};

// The size must match the number of rows: with a row too few, the array would end in a zeroed row,
// whose mask 0 matches every value and would append a bare comma.
constexpr std::array<RightsRow, 27> kRightsTable { {
    { 0x00010000, "DELETE" },
    { 0x00020000, "READ_CONTROL" },
    { 0x00040000, "WRITE_DAC" },
    { 0x00080000, "WRITE_OWNER" },
    { 0x00100000, "SYNCHRONIZE" },
    { 0x00000001, "FILE_READ_DATA" },
    { 0x00000001, "FILE_LIST_DIRECTORY" },
    { 0x00000002, "FILE_WRITE_DATA" },
    { 0x00000002, "FILE_ADD_FILE" },
    { 0x00000004, "FILE_APPEND_DATA" },
    { 0x00000004, "FILE_ADD_SUBDIRECTORY" },
    { 0x00000004, "FILE_CREATE_PIPE_INSTANCE" },
    { 0x00000008, "FILE_READ_EA" },
    { 0x00000010, "FILE_WRITE_EA" },
    { 0x00000020, "FILE_EXECUTE" },
    { 0x00000020, "FILE_TRAVERSE" },
    { 0x00000040, "FILE_DELETE_CHILD" },
    { 0x00000080, "FILE_READ_ATTRIBUTES" },
    { 0x00000100, "FILE_WRITE_ATTRIBUTES" },
    { 0x001F01FF, "FILE_ALL_ACCESS" },
    { 0x00120089, "FILE_GENERIC_READ" },
    { 0x00120116, "FILE_GENERIC_WRITE" },
    { 0x001200A0, "FILE_GENERIC_EXECUTE" },
    { 0x80000000, "GENERIC_READ" },
    { 0x40000000, "GENERIC_WRITE" },
    { 0x20000000, "GENERIC_EXECUTE" },
    { 0x10000000, "GENERIC_ALL" },
} };

} // namespace

std::string FormatRightsText(std::uint32_t mask)
{
    std::string text;
    for (const RightsRow& row : kRightsTable) {
        // The whole row must be present, not just one of its bits: 0x00120089 shares 0x00120080
        // with FILE_GENERIC_EXECUTE but lacks 0x20, so that name is skipped.
        if ((mask & row.mask) != row.mask)
            continue;
        if (!text.empty())
            text += ',';
        text += row.name;
    }
    return text;
}

} // namespace tw::agentlibs::filesecurity

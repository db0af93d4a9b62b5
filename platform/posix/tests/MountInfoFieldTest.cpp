#include "platform/posix/MountInfoField.h"

#include <gtest/gtest.h>

#include <utility>

namespace tw {
namespace mount_info_field_test {

TEST(MountInfoFieldTest, EscapesAreTheBytesTheyStandFor)
{
    const std::pair<const char*, const char*> rows[] = {
        { "/mnt/my\\040disk", "/mnt/my disk" },
        { "/a\\011b\\012c", "/a\tb\nc" },
        { "/back\\134slash", "/back\\slash" },
        { "\\040", " " },
        { "/end\\04", "/end\\04" }, // too short to be an escape
        { "/not\\089", "/not\\089" }, // 8 is no octal digit
        { "/plain", "/plain" },
        { "", "" },
    };
    for (const auto& [field, decoded] : rows)
        EXPECT_EQ(mountInfoField(field), decoded) << field;
}

} // namespace mount_info_field_test
} // namespace tw

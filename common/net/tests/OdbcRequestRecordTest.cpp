/*
 * Checks that ODBC records survive packing and reading, and that damaged ones are refused. Item
 * offsets count from the start of the item area, where the first item sits at 1; each item is
 * followed by a zero byte, which its length leaves out.
 */
#include "common/net/OdbcRequestRecord.h"

#include <gtest/gtest.h>

#include "common/net/WireFormat.h"

namespace tw::rawrequest {
namespace odbc_request_record_test {

TEST(OdbcRequestRecordTest, PackedItemsReadBack)
{
    std::uint8_t fixed[kOdbcLengthsOffset] = {};
    fixed[0] = 0xAB;
    net::storeLe32(fixed + kOdbcOpOffset, 13);
    OdbcItems texts;
    texts[3] = "text";
    OdbcItems data;
    data[0] = std::string_view("DSN");
    data[1] = std::string_view("");
    // The explicit length keeps the embedded and trailing zeros; built from the bare literal, the
    // view would end after the first letter.
    data[4] = std::string_view("a\0b\0\0", 5);
    const std::vector<std::uint8_t> record = PackOdbcRecord(fixed, texts, data);
    // Each item takes its length and one byte.
    EXPECT_EQ(record.size(), kOdbcEmptyRecordSize + 5 + 4 + 1 + 6);
    EXPECT_EQ(record[0], 0xAB);
    EXPECT_EQ(net::loadLe32(record.data() + kOdbcOpOffset), 13u);
    // Offsets are 4 bytes each, so 12 selects text 3. It starts at 1 and takes 5 bytes, which puts
    // the first data item at 6.
    EXPECT_EQ(net::loadLe32(record.data() + kOdbcTextOffsetsOffset + 12), 1u);
    EXPECT_EQ(net::loadLe32(record.data() + kOdbcDataOffsetsOffset), 6u);

    auto items = ReadOdbcItems(record);
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)[0], "DSN");
    // An item packed as empty comes back present and empty, unlike item 2, which was never set and
    // stays absent.
    EXPECT_EQ((*items)[1], "");
    EXPECT_EQ((*items)[4], std::string_view("a\0b\0\0", 5));
    EXPECT_FALSE((*items)[2]);
}

TEST(OdbcRequestRecordTest, ItemsOutsideTheRecordAreRefused)
{
    OdbcItems data;
    data[0] = std::string_view("abc");
    const std::vector<std::uint8_t> good = PackOdbcRecord({}, {}, data);
    ASSERT_TRUE(ReadOdbcItems(good));

    const auto broken = [&good](std::size_t offset, std::uint32_t value) {
        std::vector<std::uint8_t> record = good;
        net::storeLe32(record.data() + offset, value);
        return record;
    };
    std::vector<std::uint8_t> noZero = good;
    // The three letters fill offsets 1 to 3 of the item area, so their zero byte is at 4.
    noZero[kOdbcItemAreaOffset + 4] = 'x';
    const std::vector<std::uint8_t> cases[] = {
        broken(kOdbcLengthsOffset, 4), // runs into the slack
        broken(kOdbcLengthsOffset, 0xFFFFFFFF), // wraps around
        broken(kOdbcDataOffsetsOffset, 5), // starts in the slack
        broken(kOdbcDataOffsetsOffset, 0x7FFFFFFF),
        broken(kOdbcTextOffsetsOffset + 8, 500), // a text offset outside
        noZero, // the item's zero byte is missing
        std::vector<std::uint8_t>(good.begin(), good.begin() + kOdbcEmptyRecordSize - 1),
    };
    for (const auto& record : cases)
        EXPECT_FALSE(ReadOdbcItems(record));
}

} // namespace odbc_request_record_test
} // namespace tw::rawrequest

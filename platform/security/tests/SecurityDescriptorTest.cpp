/*
 * Checks the binary self-relative form of security descriptors: where encode puts each part, and
 * what decode accepts and refuses. Most tests start from sample(), whose four parts encode to 132
 * bytes, and then compare, shorten or damage those bytes. The object entry is built by hand
 * instead, and the size limit is tested on encode alone.
 */
#include "platform/security/SecurityDescriptor.h"

#include <gtest/gtest.h>

#include "platform/security/ByteOrder.h"

namespace security_descriptor_test {

using namespace tw::secdesc;

Sid sid(const char* text)
{
    return *Sid::fromString(text);
}

// Fills owner, group and both lists but leaves control alone, so the present bits the layout test
// expects must come from encode. The SIDs take 16, 16, 12, 16 and 12 bytes, on which the offsets
// below depend.
SecurityDescriptor sample()
{
    SecurityDescriptor descriptor;
    descriptor.owner = sid("S-1-22-1-1000");
    descriptor.group = sid("S-1-22-2-100");
    descriptor.dacl = Acl { Ace { kAccessAllowed, 0, 0x1F01FF, sid("S-1-1-0") },
        Ace { kAccessDenied, kObjectInherit | kContainerInherit, 0x120089, sid("S-1-5-32-546") } };
    descriptor.sacl = Acl { Ace { kSystemAudit, 0xC0, 0x10000, sid("S-1-5-18") } };
    return descriptor;
}

TEST(SecurityDescriptorTest, EncodesTheSelfRelativeLayout)
{
    const std::string bytes = *sample().encode();
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(readLe16(bytes, 2), kSeSelfRelative | kSeDaclPresent | kSeSaclPresent);
    // The 20-byte header is followed by the owner at 20, the group at 36 and the audit list at 52.
    EXPECT_EQ(readLe32(bytes, 4), 20U);
    EXPECT_EQ(readLe32(bytes, 8), 36U);
    EXPECT_EQ(readLe32(bytes, 12), 52U);
    const std::uint32_t dacl = readLe32(bytes, 16);
    // The audit list takes 28 bytes: 8 for its header, 8 for the entry's header and mask, 12 for
    // the SID. The access list therefore starts at 80.
    EXPECT_EQ(dacl, 52U + 8 + 8 + 12);
    EXPECT_EQ(bytes[dacl], 2);
    // The access list comes last, so its size field, 8 + 20 + 24 = 52, reaches exactly to the end.
    EXPECT_EQ(readLe16(bytes, dacl + 2), bytes.size() - dacl);
    EXPECT_EQ(readLe16(bytes, dacl + 4), 2);
    EXPECT_EQ(readLe16(bytes, dacl + 8 + 2), 8 + 12);
    EXPECT_EQ(readLe32(bytes, dacl + 8 + 4), 0x1F01FFU);
}

TEST(SecurityDescriptorTest, DecodeGivesBackWhatWasEncoded)
{
    const SecurityDescriptor original = sample();
    const auto decoded = SecurityDescriptor::decode(*original.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->owner, original.owner);
    EXPECT_EQ(decoded->group, original.group);
    EXPECT_EQ(decoded->dacl, original.dacl);
    EXPECT_EQ(decoded->sacl, original.sacl);
}

// A present but null list and an empty one mean opposite things in Windows: the first grants
// everyone full access, the second grants nobody any. Decoding must not turn one into the other.
TEST(SecurityDescriptorTest, NullAndEmptyListsStayApart)
{
    SecurityDescriptor nullList;
    nullList.control = kSeDaclPresent;
    nullList.owner = sid("S-1-5-18");
    const auto decodedNull = SecurityDescriptor::decode(*nullList.encode());
    ASSERT_TRUE(decodedNull);
    EXPECT_TRUE(decodedNull->daclPresent());
    EXPECT_FALSE(decodedNull->dacl);

    SecurityDescriptor emptyList;
    emptyList.dacl = Acl {};
    const auto decodedEmpty = SecurityDescriptor::decode(*emptyList.encode());
    ASSERT_TRUE(decodedEmpty);
    ASSERT_TRUE(decodedEmpty->dacl);
    EXPECT_TRUE(decodedEmpty->dacl->empty());
    EXPECT_FALSE(decodedEmpty->owner);
}

TEST(SecurityDescriptorTest, EveryTruncationIsRefused)
{
    // The last entry's SID ends the buffer, so even a cut of one byte has to be noticed.
    const std::string bytes = *sample().encode();
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(SecurityDescriptor::decode(bytes.substr(0, length))) << length;
}

TEST(SecurityDescriptorTest, BadFieldsAreRefused)
{
    const std::string good = *sample().encode();
    const std::uint32_t dacl = readLe32(good, 16);
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::size_t width;
    };
    // Each case overwrites one field of a valid buffer, width bytes at offset at, so the refusal
    // can be traced to that field. An entry count of 3 fails, for example, because two entries
    // already fill the list's 52 bytes.
    const Damage cases[] = {
        { "revision", 0, 2, 1 },
        { "not self-relative", 2, kSeDaclPresent | kSeSaclPresent, 2 },
        { "owner inside the header", 4, 8, 4 },
        { "group past the end", 8, 0xFFFFFF00, 4 },
        { "list revision", dacl, 9, 1 },
        { "list size below its header", dacl + 2, 4, 2 },
        { "more entries than bytes", dacl + 4, 3, 2 },
        { "entry size below its header", dacl + 8 + 2, 4, 2 },
        { "entry size past the list", dacl + 8 + 2, 200, 2 },
        { "entry SID revision", dacl + 8 + 8, 7, 1 },
    };
    for (const Damage& c : cases) {
        std::string bytes = good;
        if (c.width == 1)
            bytes[c.at] = static_cast<char>(c.value);
        else if (c.width == 2)
            storeLe16(bytes, c.at, static_cast<std::uint16_t>(c.value));
        else
            storeLe32(bytes, c.at, c.value);
        EXPECT_FALSE(SecurityDescriptor::decode(bytes)) << c.what;
    }
}

TEST(SecurityDescriptorTest, ObjectEntriesHoldTheirSidAfterTheGuids)
{
    const std::string everyone = sid("S-1-1-0").encode();
    std::string entry;
    entry.push_back(5);
    entry.push_back(0);
    // Header and mask, flags, two GUIDs and the SID: 8 + 4 + 32 + 12 = 56 bytes. The 0x7F filler
    // would be a wrong SID revision if decode looked for the SID before the GUIDs' end.
    appendLe16(entry, static_cast<std::uint16_t>(8 + 4 + 32 + everyone.size()));
    appendLe32(entry, 0x100);
    appendLe32(entry, 3);
    entry += std::string(32, '\x7F') + everyone;
    std::string bytes(20, '\0');
    bytes[0] = 1;
    storeLe16(bytes, 2, kSeSelfRelative | kSeDaclPresent);
    storeLe32(bytes, 16, 20);
    bytes.push_back(4);
    bytes.push_back(0);
    appendLe16(bytes, static_cast<std::uint16_t>(8 + entry.size()));
    appendLe16(bytes, 1);
    appendLe16(bytes, 0);
    bytes += entry;
    const auto decoded = SecurityDescriptor::decode(bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->dacl->size(), 1U);
    EXPECT_EQ(decoded->dacl->front().type, 5);
    EXPECT_EQ(decoded->dacl->front().mask, 0x100U);
    EXPECT_EQ(decoded->dacl->front().sid, sid("S-1-1-0"));
}

TEST(SecurityDescriptorTest, ListsPastTheirSizeFieldAreNotEncoded)
{
    SecurityDescriptor descriptor;
    // Each entry takes 8 + 16 = 24 bytes. 4000 of them need 96008 bytes with the header, more than
    // the 16-bit size field holds (65535); the 2000 kept below need 48008 and fit.
    descriptor.dacl = Acl(4000, Ace { kAccessAllowed, 0, 1, sid("S-1-22-1-1") });
    EXPECT_FALSE(descriptor.encode());
    descriptor.dacl->erase(descriptor.dacl->begin() + 2000, descriptor.dacl->end());
    EXPECT_TRUE(descriptor.encode());
}

} // namespace security_descriptor_test

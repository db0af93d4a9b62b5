/*
 * Runs the dial-in settings code against an imitation of rassapi.dll held in memory. The loader is
 * given a table of four entry points whose functions all work on one FakeRas. They are plain
 * functions without an object of their own, so they reach it through a global pointer that SetUp
 * sets and TearDown clears. The tests then compare the records read, the privilege bytes written
 * and the error texts.
 */
#include <gtest/gtest.h>

#include <map>

#include "agentmodule/src/accounts/DialIn.h"

namespace dial_in_test {

using namespace tw::quenra;
using namespace tw::quenra::accounts;

// A fake remote access library: accounts by name, and the writes it saw.
struct FakeRas {
    std::map<std::u16string, RasUser0> users;
    // Privilege bytes in call order, including those of writes that then fail.
    std::vector<std::uint8_t> writes;
    // When not 0, the code that the second write returns, counted from the last time `writes` was
    // cleared.
    std::uint32_t failSecond = 0;
    bool noServer = false;
};
FakeRas* g_fake = nullptr;

std::uint32_t getServer(const char16_t*, const char16_t* computer, char16_t* server)
{
    if (g_fake->noServer)
        return 1722;
    // copy adds no terminator, so the name ends correctly only in a buffer the caller has zeroed.
    std::u16string(computer).copy(server, 17);
    return 0;
}

std::uint32_t getInfo(const char16_t*, const char16_t* user, RasUser0* info)
{
    const auto found = g_fake->users.find(user);
    if (found == g_fake->users.end())
        return 2221;
    *info = found->second;
    return 0;
}

std::uint32_t setInfo(const char16_t*, const char16_t* user, const RasUser0* info)
{
    // Recorded before the checks below, so the count tested next already includes this call.
    g_fake->writes.push_back(info->privilege);
    if (g_fake->failSecond != 0 && g_fake->writes.size() == 2)
        return g_fake->failSecond;
    if (!g_fake->users.contains(user))
        return 2221;
    g_fake->users[user] = *info;
    return 0;
}

std::uint32_t errorString(std::uint32_t code, char16_t* text, std::uint32_t size)
{
    // Only the last decimal digit of the code is shown: 5 gives "remote access error 5". The copy
    // stops at size - 1 units to leave room for a terminator.
    std::u16string(u"remote access error " + std::u16string(1, static_cast<char16_t>(u'0' + code % 10)))
        .copy(text, size - 1);
    return 0;
}

const loader::EntryPoint kEntries[] = {
    { "RasAdminGetUserAccountServer", reinterpret_cast<void*>(&getServer) },
    { "RasAdminUserGetInfo", reinterpret_cast<void*>(&getInfo) },
    { "RasAdminUserSetInfo", reinterpret_cast<void*>(&setInfo) },
    { "RasAdminGetErrorString", reinterpret_cast<void*>(&errorString) },
};
const loader::BuiltinLibrary kComplete[] = { { "rassapi.dll", kEntries } };
// Holds the server lookup and the read only, so the library loads but the write function cannot be
// found in it.
const loader::BuiltinLibrary kPartial[] = { { "rassapi.dll", std::span(kEntries).first(2) } };

class DialInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RasUser0 ann;
        // 0x8 is the dial-in permission and 0x2 a call-back number set by the administrator; bob's
        // 0x4 lets the caller set the number.
        ann.privilege = 0x8 | 0x2;
        std::u16string(u"5551234").copy(ann.phoneNumber, 128);
        m_fake.users[u"ann"] = ann;
        RasUser0 bob;
        bob.privilege = 0x4;
        std::u16string(u"999").copy(bob.phoneNumber, 128);
        m_fake.users[u"bob"] = bob;
        g_fake = &m_fake;
    }
    // Without this the pointer would dangle once the fixture and its m_fake are gone.
    void TearDown() override { g_fake = nullptr; }

    FakeRas m_fake;
    loader::LibraryLoader m_loader { kComplete };
};

TEST_F(DialInTest, SettingsAreReadPerAccount)
{
    const auto records = GetRasInfo(m_loader, { "ann", "bob", "nobody" });
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 3U);
    const Record& ann = (*records)[0].fields;
    EXPECT_EQ(std::get<std::int64_t>(ann[0].value), 1);
    EXPECT_EQ(std::get<std::int64_t>(ann[2].value), 1); // admin_set_callback
    EXPECT_EQ(std::get<std::int64_t>(ann[4].value), 1); // dialin_privilege
    EXPECT_EQ(std::get<std::string>(ann[5].value), "5551234");
    EXPECT_EQ(std::get<std::string>((*records)[1].fields[5].value), ""); // caller-set: no number
    // An unknown account keeps its place in the result, with a single field instead of the
    // settings.
    EXPECT_EQ((*records)[2].fields.size(), 1U);

    // A server that cannot be found, or a library that cannot be loaded, fails the whole call
    // rather than one record.
    m_fake.noServer = true;
    EXPECT_FALSE(GetRasInfo(m_loader, { "ann" }).has_value());
    EXPECT_FALSE(GetRasInfo(loader::LibraryLoader(), { "ann" }).has_value());
}

TEST_F(DialInTest, WritesTwiceWithoutPermissionAndChecksTheSecondWrite)
{
    std::string error = "old text";
    ASSERT_TRUE(SetRasUserInfo(m_loader, "ann", { false, false, true, false, std::string(200, '7') }, error));
    EXPECT_EQ(error, "old text");
    // The first write carries the dial-in bit (0x8 | 0x1) and the second takes it away again,
    // leaving 0x1.
    EXPECT_EQ(m_fake.writes, (std::vector<std::uint8_t> { 0x9, 0x1 }));
    // The 200 digits are cut to 128, and reading back exactly 128 shows that a terminator follows
    // them.
    EXPECT_EQ(std::u16string(m_fake.users[u"ann"].phoneNumber).size(), 128U);

    // failSecond goes by the size of this list, so the two earlier writes must be removed first.
    m_fake.writes.clear();
    m_fake.failSecond = 5;
    EXPECT_FALSE(SetRasUserInfo(m_loader, "ann", { true, false, false, false, "1" }, error));
    EXPECT_EQ(error, "remote access error 5");

    EXPECT_FALSE(SetRasUserInfo(loader::LibraryLoader(), "ann", {}, error));
    EXPECT_EQ(error, "Cannot load library rassapi.dll");
    const loader::LibraryLoader partial(kPartial);
    EXPECT_FALSE(SetRasUserInfo(partial, "ann", {}, error));
    EXPECT_NE(error.find("entry point"), std::string::npos);
}

TEST_F(DialInTest, TheCallBackNumberIsCutAtAWholeCharacter)
{
    // 128 UTF-16 units; a character beyond U+FFFF takes two of them.
    const std::string grin = "\xF0\x9F\x98\x80";
    // 126 digits and the pair fill the 128 units exactly. After 127 digits the pair would need
    // unit 129, so it is dropped whole, and a following "9" does not move up into the free unit.
    const struct {
        std::string number;
        std::u16string stored;
    } cases[] = {
        { std::string(126, '7') + grin, std::u16string(126, u'7') + u"\U0001F600" },
        { std::string(127, '7') + grin, std::u16string(127, u'7') },
        { std::string(127, '7') + grin + "9", std::u16string(127, u'7') },
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(SetRasUserInfo(m_loader, "ann", { true, false, false, true, c.number }, error));
        EXPECT_EQ(std::u16string(m_fake.users[u"ann"].phoneNumber), c.stored) << c.number.size() << " bytes";
    }
}

} // namespace dial_in_test

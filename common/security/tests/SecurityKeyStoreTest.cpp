/*
 * Checks the key store against a registry in a test folder, from writing a key to the encrypted
 * bytes that end up in its slot. Keys go in through the store, while the checks also read and
 * plant raw values in the registry, so the stored format is tested apart from the store's own
 * reading. The enhanced security settings are saved through the same store and are tested here
 * too, including a save that fails half-way. The identity comes from one made-up adapter, which
 * keeps the registry paths the same on any computer.
 */
#include "common/security/SecurityKeyStore.h"

#include "common/net/Blowfish.h"
#include <array>
#include <fstream>

#include "common/net/Md5Digest.h"
#include "common/security/ComputerSid.h"
#include "common/security/DomainList.h"
#include "common/security/EnhancedSecuritySettings.h"
#include "common/security/KeyRecord.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/tests/SecurityTestFolder.h"
#include "testing/FileSizeLimit.h"

namespace tw::security {
namespace security_key_store_test {

// Must be the address of the adapter given in SetUp, since the tests build registry paths from it
// to reach what the store wrote.
constexpr const char* kIdentity = "00-1A-2B-3C-4D-5E";

class SecurityKeyStoreTest : public SecurityTestFolder {
protected:
    void SetUp() override
    {
        // The base class comes first because the steps below use its registry.
        SecurityTestFolder::SetUp();
        MachineIdentitySources sources;
        sources.adapters = [] {
            return std::optional<std::vector<hostinfo::NetworkAdapter>> {
                { { "eth0", "e1000e", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } } }
            };
        };
        sources.registry = m_registry;
        m_identity = std::make_unique<CMachineIdentity>(sources);
        // Identity and store get the same registry, so what the store writes is also what the
        // identity looks through for existing keys.
        m_store = std::make_unique<CSecurityKeyStore>(*m_identity, m_registry);
    }

    // Gives the slot's bytes still encrypted, or an empty string when they cannot be read, so a
    // test that needs a record must check the size or compare the content.
    std::string storedBytes(std::string_view subKey, unsigned slot) const
    {
        auto bytes = m_registry.getBinary(securityKeyPath(kIdentity, subKey), "Key " + std::to_string(slot));
        return bytes ? *bytes : std::string();
    }

    // Declared before the store, which refers to it: members are destroyed in reverse order, so
    // the identity outlives the store.
    std::unique_ptr<CMachineIdentity> m_identity;
    std::unique_ptr<CSecurityKeyStore> m_store;
};

TEST_F(SecurityKeyStoreTest, StoredRecordDecryptsUnderTheDocumentedProtectionText)
{
    ASSERT_TRUE(m_store->SetKey(kServerKeys, 3, "letmein"));
    std::string bytes = storedBytes(kServerKeys, 3);
    ASSERT_EQ(bytes.size(), 64u);

    // Put together by hand and not taken from the store. A change to this text would make the keys
    // already stored on a machine unreadable.
    const std::string protection
        = net::CMd5Digest::DigestText(std::string(kIdentity) + "-Authorization Server-" + HeldComputerSidText());
    EXPECT_EQ(m_store->GetKeyProtectionText(kServerKeys), protection);
    net::CBlowfish cipher;
    cipher.SetKeyText(protection);
    // Decrypts in place, so from here on the bytes are the plain record.
    ASSERT_TRUE(cipher.Decrypt(bytes.data(), bytes.size()));
    char expected[32];
    std::snprintf(expected, sizeof expected, "%08X letmein", KeyCheckValue("letmein"));
    // Eight digits, a space and seven letters are 16 characters, and the zero byte makes 17; the
    // random fill after them is left out.
    EXPECT_EQ(bytes.substr(0, 17), std::string(expected) + '\0');

    std::string key;
    bool valid = false;
    ASSERT_TRUE(m_store->GetKey(kServerKeys, 3, key, valid));
    EXPECT_TRUE(valid);
    EXPECT_EQ(key, "letmein");
}

TEST_F(SecurityKeyStoreTest, ProtectionTextDropsOnlyALeadingKor)
{
    const std::string sid = HeldComputerSidText();
    EXPECT_EQ(m_store->GetKeyProtectionText("Other\\Keys"),
        net::CMd5Digest::DigestText(std::string(kIdentity) + "-Other\\Keys-" + sid));
    // The prefix is compared with its case, so a small "kor\" stays in the text.
    EXPECT_EQ(m_store->GetKeyProtectionText("kor\\x"),
        net::CMd5Digest::DigestText(std::string(kIdentity) + "-kor\\x-" + sid));
}

TEST_F(SecurityKeyStoreTest, SameKeyTwiceGivesOtherBytesAndTheSameKey)
{
    ASSERT_TRUE(m_store->SetKey(kConsoleKeys, 0, "same"));
    const std::string first = storedBytes(kConsoleKeys, 0);
    ASSERT_TRUE(m_store->SetKey(kConsoleKeys, 0, "same"));
    // New random fill goes into a record at each write, so equal keys cannot be recognised by
    // their stored bytes.
    EXPECT_NE(storedBytes(kConsoleKeys, 0), first);
    std::vector<std::string> keys;
    ASSERT_TRUE(m_store->GetValidKeys(kConsoleKeys, keys));
    EXPECT_EQ(keys, std::vector<std::string> { "same" });
}

TEST_F(SecurityKeyStoreTest, KeyStatesOfCopiedRandomAndMissingRecords)
{
    const std::string domain = CDomainList::FormatSubKey(kConsoleDomainKeysPattern, 7);
    ASSERT_TRUE(m_store->SetKey(kConsoleKeys, 0, "zero"));
    ASSERT_TRUE(m_store->SetKey(kConsoleKeys, 2, "two"));
    ASSERT_TRUE(m_store->SetKey(domain, 0, "domain zero"));
    // A record copied by hand from another sub-key does not check.
    ASSERT_TRUE(m_registry.setBinary(securityKeyPath(kIdentity, domain), "Key 2", storedBytes(kConsoleKeys, 2)));
    // As long as a real record, so it is the check value that gives it away and not its size.
    std::string noise(64, '\0');
    ASSERT_TRUE(CSecurityKeyStore::FillRandom(noise.data(), noise.size()));
    ASSERT_TRUE(m_registry.setBinary(securityKeyPath(kIdentity, domain), "Key 3", noise));
    // Three bytes are not a whole cipher block. The slot still counts as invalid and not as
    // undefined, because a value is there.
    ASSERT_TRUE(m_registry.setBinary(securityKeyPath(kIdentity, domain), "Key 4", "odd"));

    std::vector<std::string> keys;
    std::vector<std::string> states;
    ASSERT_TRUE(m_store->GetKeyStates(domain, keys, states));
    EXPECT_EQ(states,
        (std::vector<std::string> { "Valid", "Not Defined", "Invalid", "Invalid", "Invalid", "Not Defined",
            "Not Defined", "Not Defined", "Not Defined", "Not Defined" }));
    // Slots that do not check give an empty text, so their decrypted bytes do not reach the caller
    // as a key.
    EXPECT_EQ(keys, (std::vector<std::string> { "domain zero", "", "", "", "", "", "", "", "", "" }));

    // The vector still holds the ten entries from above; they are replaced, not added to. The
    // empty slot 1 leaves no gap between the two keys.
    ASSERT_TRUE(m_store->GetValidKeys(kConsoleKeys, keys));
    EXPECT_EQ(keys, (std::vector<std::string> { "zero", "two" }));
    EXPECT_TRUE(m_store->HasValidKey(kConsoleKeys));
    ASSERT_TRUE(m_store->DeleteKey(kConsoleKeys, 0));
    ASSERT_TRUE(m_store->DeleteKey(kConsoleKeys, 2));
    EXPECT_FALSE(m_store->HasValidKey(kConsoleKeys));
    EXPECT_FALSE(m_store->GetValidKeys(kConsoleKeys, keys));
    // Deleting from a slot that is already empty reports false.
    EXPECT_FALSE(m_store->DeleteKey(kConsoleKeys, 2));
}

TEST_F(SecurityKeyStoreTest, MissingAndOversizedRecordsAreNotRead)
{
    // Both start with values that a failed read has to clear, so a caller cannot take an earlier
    // key for this slot's.
    std::string key = "left over";
    bool valid = true;
    EXPECT_FALSE(m_store->GetKey(kServerKeys, 1, key, valid));
    EXPECT_TRUE(key.empty());
    EXPECT_FALSE(valid);
    // Nothing has stored a key in this test, so the sub-key has to be made before a raw value can
    // be put in it.
    ASSERT_TRUE(m_registry.createKey(securityKeyPath(kIdentity, kServerKeys)));
    // 520 is a multiple of the cipher's 8-byte block, so the record is refused for its length
    // alone. Unlike a record that does not check, it counts as not read.
    ASSERT_TRUE(m_registry.setBinary(securityKeyPath(kIdentity, kServerKeys), "Key 1", std::string(520, 'x')));
    EXPECT_FALSE(m_store->GetKey(kServerKeys, 1, key, valid));
}

TEST_F(SecurityKeyStoreTest, WritesFailWithoutAWritableRegistry)
{
    const std::filesystem::path blocker = m_folder / "file";
    std::ofstream(blocker) << "x";
    // The registry's folder would lie below a plain file. It cannot be created there even by a
    // user whom file permissions do not stop.
    CSecurityKeyStore store(*m_identity, registry::Registry(blocker / "machine"));
    EXPECT_FALSE(store.SetKey(kServerKeys, 0, "k"));
    EXPECT_FALSE(SaveEnhancedSecuritySettings(store, "Acme", 5));
}

// Settings whose later values cannot be written (files here cannot grow past
// the size the key file has when its first change is written) leave the
// settings as they were: enhanced security is not enabled without its
// domain, nor given another domain's name.
TEST_F(SecurityKeyStoreTest, EnhancedSecuritySettingsThatFailPartWayLeaveTheOldOnes)
{
    const std::string path = securityKeyPath(kIdentity, kEnhancedSecurity);
    // A second registry is used to measure how large the key file is after the first value,
    // without touching the one under test.
    const registry::Registry scratch(m_folder / "scratch");
    ASSERT_TRUE(scratch.createKey(path));
    ASSERT_TRUE(scratch.setDword(path, "Enhanced Security Enabled", 1));
    const auto firstValue = std::filesystem::file_size(*scratch.folderOf(path) / ".key");
    // With that size as the limit the first value fits and a later one does not, so the save stops
    // after enhanced security has been switched on and has to take that back.
    EXPECT_EQ(testsupport::WritesWithFileSizeLimit(
                  firstValue, [&] { return SaveEnhancedSecuritySettings(*m_store, "Beta", 7); }),
        false);
    std::string name;
    std::uint32_t id = 99;
    EXPECT_FALSE(LoadEnhancedSecuritySettings(*m_store, name, id));
    EXPECT_EQ(id, 0u);

    // Saved without a limit, this gives the second attempt old settings that it must leave in
    // place.
    ASSERT_TRUE(SaveEnhancedSecuritySettings(*m_store, "Acme", 0x2A));
    const auto saved = std::filesystem::file_size(*m_registry.folderOf(path) / ".key");
    // The limit is the file's present size, so the longer domain name cannot be written. Name and
    // ID must both stay the old ones, since a mix would tie one domain's ID to another's name.
    EXPECT_EQ(testsupport::WritesWithFileSizeLimit(
                  saved, [&] { return SaveEnhancedSecuritySettings(*m_store, "A much longer domain name", 7); }),
        false);
    EXPECT_TRUE(LoadEnhancedSecuritySettings(*m_store, name, id));
    EXPECT_EQ(name, "Acme");
    EXPECT_EQ(id, 0x2Au);
}

TEST_F(SecurityKeyStoreTest, EnhancedSecuritySettings)
{
    std::string name;
    // 99 is a value the load has to overwrite: settings that are missing give the default domain
    // and ID 0, along with false.
    std::uint32_t id = 99;
    EXPECT_FALSE(LoadEnhancedSecuritySettings(*m_store, name, id));
    EXPECT_EQ(name, "Default Quenra Domain");
    EXPECT_EQ(id, 0u);

    ASSERT_TRUE(SaveEnhancedSecuritySettings(*m_store, "Acme", 0));
    EXPECT_TRUE(LoadEnhancedSecuritySettings(*m_store, name, id));
    // ID 0 stands for the default domain, so the name given with it does not come back. The
    // settings still count as enabled.
    EXPECT_EQ(name, "Default Quenra Domain");

    ASSERT_TRUE(SaveEnhancedSecuritySettings(*m_store, "Acme", 0x2A));
    EXPECT_TRUE(LoadEnhancedSecuritySettings(*m_store, name, id));
    EXPECT_EQ(name, "Acme");
    EXPECT_EQ(id, 0x2Au);
    const std::string path = securityKeyPath(kIdentity, kEnhancedSecurity);
    EXPECT_EQ(*m_registry.getDword(path, "Enhanced Security Enabled"), 1u);

    // Values of the wrong type are passed over.
    ASSERT_TRUE(m_registry.setString(path, "Domain ID", "7"));
    // Name and ID now both have the wrong type and fall back to their defaults, while the enabled
    // value is untouched and the load still returns true.
    ASSERT_TRUE(m_registry.setDword(path, "Domain Name", 7));
    EXPECT_TRUE(LoadEnhancedSecuritySettings(*m_store, name, id));
    EXPECT_EQ(name, "Default Quenra Domain");
    EXPECT_EQ(id, 0u);
}

TEST(SecurityRandomTest, FillsFromTheSystemGenerator)
{
    std::array<unsigned char, 32> first {};
    std::array<unsigned char, 32> second {};
    ASSERT_TRUE(CSecurityKeyStore::FillRandom(first.data(), first.size()));
    ASSERT_TRUE(CSecurityKeyStore::FillRandom(second.data(), second.size()));
    // Two draws of 32 bytes could be equal by chance, but far too rarely to matter for a test.
    EXPECT_NE(first, second);
    // Asking for no bytes succeeds, even without a buffer.
    EXPECT_TRUE(CSecurityKeyStore::FillRandom(nullptr, 0));
}

} // namespace security_key_store_test
} // namespace tw::security

/*
 * Checks how a machine gets the identity under which its keys are stored. The adapters, system
 * facts and registry are handed in as sources, so no test depends on the computer it runs on.
 * Usable adapters give candidates in list order, and existing keys in the registry can move the
 * choice to a later one. Without a usable adapter, a digest of the computer's name and processor
 * is used. The last tests cover when the result is kept and when it is worked out again.
 */
#include "common/security/MachineIdentity.h"

#include "common/net/Md5Digest.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/tests/SecurityTestFolder.h"

namespace tw::security {
namespace machine_identity_test {

using hostinfo::NetworkAdapter;
using Adapters = std::optional<std::vector<NetworkAdapter>>;

class MachineIdentityTest : public SecurityTestFolder {
protected:
    // An empty optional stands for adapters that could not be listed, which is not the same as a
    // list without entries.
    MachineIdentitySources sources(Adapters adapters) const
    {
        MachineIdentitySources result;
        result.adapters = [adapters] { return adapters; };
        result.systemFacts = [] {
            hostinfo::SystemFacts facts;
            facts.computerName = "HOST";
            // The fallback test spells these numbers out in hexadecimal, so a change here must be
            // made there too: 586 is 0000024A.
            facts.processor = { hostinfo::kArchitectureIntel, 4, 586, 6, 0x5507 };
            return facts;
        };
        result.registry = m_registry;
        return result;
    }
};

// The spaces at the end of the description are deliberate: the first test expects them to be
// trimmed.
const NetworkAdapter kFirst { "eth0", "e1000e  ", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } };
const NetworkAdapter kSecond { "eth1", "igb", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5F } };

TEST_F(MachineIdentityTest, FirstUsableAdapterWhenNoKeysExist)
{
    CMachineIdentity identity(sources(Adapters { { kFirst, kSecond } }));
    EXPECT_EQ(identity.GetId(), "00-1A-2B-3C-4D-5E");
    EXPECT_TRUE(identity.IsValid());
    EXPECT_EQ(identity.GetCandidates(), (std::vector<std::string> { "00-1A-2B-3C-4D-5E", "00-1A-2B-3C-4D-5F" }));
    EXPECT_EQ(identity.GetDescriptions(), (std::vector<std::string> { "e1000e", "igb" }));
    EXPECT_EQ(identity.GetOrdinals(), (std::vector<std::uint32_t> { 0, 1 }));
    EXPECT_EQ(identity.GetComputerName(), "HOST");
}

TEST_F(MachineIdentityTest, TheAdapterWithStoredKeysWins)
{
    // Creating the sub-key is enough for the second adapter to win over the first; no key record
    // has to be stored in it.
    ASSERT_TRUE(m_registry.createKey(securityKeyPath("00-1A-2B-3C-4D-5F", "KOR\\Management Console")));
    CMachineIdentity identity(sources(Adapters { { kFirst, kSecond } }));
    EXPECT_EQ(identity.GetId(), "00-1A-2B-3C-4D-5F");
    EXPECT_TRUE(identity.HasKeySubtree("00-1A-2B-3C-4D-5F"));
    EXPECT_FALSE(identity.HasKeySubtree("00-1A-2B-3C-4D-5E"));
}

TEST_F(MachineIdentityTest, SkipsMakersCaseSensitivelyAndZeroAddresses)
{
    // The first three go by the maker's name in the description, the next two by an address that
    // is all zeros or empty. The last stays, because its "bluetooth" is written in small letters.
    CMachineIdentity identity(sources(Adapters { {
        { "a", "Intel Bluetooth PAN", { 1, 2, 3, 4, 5, 6 } },
        { "b", "VMware Virtual Ethernet", { 1, 2, 3, 4, 5, 7 } },
        { "c", "Juniper Network Connect", { 1, 2, 3, 4, 5, 8 } },
        { "d", "zero", { 0, 0, 0, 0, 0, 0 } },
        { "e", "tunnel", {} },
        { "f", "generic bluetooth", { 0xAB, 0xCD } },
    } }));
    EXPECT_EQ(identity.GetCandidates(), std::vector<std::string> { "AB-CD" });
    // The ordinal counts the adapters that were kept, so it is 0 although this one was sixth in
    // the list.
    EXPECT_EQ(identity.GetOrdinals(), std::vector<std::uint32_t> { 0 });
}

TEST_F(MachineIdentityTest, FallbackDigestOfComputerNameAndProcessor)
{
    const std::string fallback = net::CMd5Digest::DigestText("HOST 00000000 00000004 0000024A 00000006 00005507");
    // Ten entries that are skipped come before a good one. The search ends after ten, so the good
    // adapter does not save the machine from the fallback.
    std::vector<NetworkAdapter> elevenSkipped(10, NetworkAdapter { "v", "VMware", { 1, 2, 3, 4, 5, 6 } });
    elevenSkipped.push_back(kFirst); // the eleventh is never looked at
    // Three ways to end without an adapter must give the same identity: the listing failed, the
    // one address is zero, or the usable adapter comes too late.
    for (const Adapters& adapters :
        { Adapters {}, Adapters { { { "d", "zero", { 0, 0, 0, 0, 0, 0 } } } }, Adapters { elevenSkipped } }) {
        CMachineIdentity identity(sources(adapters));
        EXPECT_EQ(identity.GetId(), fallback);
        EXPECT_EQ(identity.GetId().size(), 39u);
        EXPECT_TRUE(identity.IsValid());
        // The computer's name takes the place of an adapter description, so the lists still have
        // an entry.
        EXPECT_EQ(identity.GetDescriptions(), std::vector<std::string> { "HOST" });
        EXPECT_EQ(identity.GetOrdinals(), std::vector<std::uint32_t> { 0 });
    }
}

TEST_F(MachineIdentityTest, ComputedOncePerObject)
{
    int calls = 0;
    MachineIdentitySources counted = sources(Adapters { { kFirst } });
    // The count is captured by reference, so calls made from inside the identity object show up
    // here.
    counted.adapters = [&calls] {
        ++calls;
        return Adapters { { kFirst } };
    };
    CMachineIdentity identity(counted);
    // Whichever of these calls comes first does the work, and the others use its result.
    identity.GetId();
    identity.GetCandidates();
    identity.Compute();
    EXPECT_EQ(calls, 1);
}

// Adapters that could not be listed (no descriptor free, say) give the
// fallback for that call only: the next call lists them again, and once
// they answered the identity is kept.
TEST_F(MachineIdentityTest, AnIdentityMadeWhileTheAdaptersCouldNotBeListedIsMadeAgain)
{
    int calls = 0;
    MachineIdentitySources failingFirst = sources(Adapters { { kFirst } });
    failingFirst.adapters = [&calls] {
        ++calls;
        return calls == 1 ? Adapters() : Adapters { { kFirst } };
    };
    CMachineIdentity identity(failingFirst);
    // The order matters: the first call meets the failed listing and gets the fallback, the second
    // lists again and finds the adapter. The candidates then come from the kept result, so the
    // count stays at 2.
    EXPECT_NE(identity.GetId(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(identity.GetId(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(identity.GetCandidates(), std::vector<std::string> { "00-1A-2B-3C-4D-5E" });
    EXPECT_EQ(calls, 2);
}

} // namespace machine_identity_test
} // namespace tw::security

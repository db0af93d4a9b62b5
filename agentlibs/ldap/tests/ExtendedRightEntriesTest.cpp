/*
 * Checks the functions that pick the entries of one extended right out of an access list, name
 * their holders, match a trustee to an account, and build or remove entries. The lists are made in
 * memory, mostly through entry(), whose defaults describe an entry of kRight, so a case states
 * just what it changes. Tables cover selection, name matching and removal one rule at a time. The
 * last test joins the steps: it builds entries, lists their holders and revokes them.
 */
#include "agentlibs/ldap/ExtendedRightEntries.h"

#include <gtest/gtest.h>

namespace tw::agentlibs::ldap {
namespace {

constexpr const char* kRight = "{00299570-246d-11d0-a768-00aa006e0529}";
constexpr const char* kOtherRight = "{ab721a53-1e2f-11d0-9819-00aa0040529b}";

// The parameters stand in the order that cases tend to change them, not in that of the fields of
// ObjectAce, which is type, flags, mask, object type, trustee. The trustee is made a std::string
// because that field also takes a secdesc::Sid, as the cases with unnamedSid() show.
ObjectAce entry(std::uint8_t type, const char* trustee, const char* objectType = kRight,
    std::uint32_t mask = kControlAccess, std::uint32_t flags = kObjectTypePresent)
{
    return { type, flags, mask, objectType, std::string(trustee) };
}

// An account the directory has no name for: its trustee is its SID.
secdesc::Sid unnamedSid()
{
    // Authority 5 with five sub-authorities. The text form puts the revision 1 in front, which
    // gives S-1-5-21-1-2-3-1104, the name the tables below expect.
    return secdesc::Sid(5, { 21, 1, 2, 3, 1104 });
}

// Both lists are empty for an entry that is not the right's and for an audit entry, which is. The
// test tells the two apart by type 7.
struct SelectionCase {
    const char* what;
    ObjectAce entry;
    std::vector<std::string> granted;
    std::vector<std::string> denied;
};

TEST(ExtendedRightEntriesTest, SelectsTheRightsEntriesByTypeMaskFlagAndGuid)
{
    // The mask must equal kControlAccess, so 0x130 selects nothing although it holds more bits.
    // The object-type flag is tested as a bit: flags 3 passes, while 0 and 2 fail even with the
    // GUID filled in. GUIDs compare without regard to case, but their braces count.
    const std::vector<SelectionCase> cases {
        { "allowed object", entry(kAccessAllowedObject, "EXAMPLE\\bob"), { "EXAMPLE\\bob" }, {} },
        { "denied object", entry(kAccessDeniedObject, "EXAMPLE\\bob"), {}, { "EXAMPLE\\bob" } },
        { "allowed", entry(secdesc::kAccessAllowed, "bob"), { "bob" }, {} },
        { "denied", entry(secdesc::kAccessDenied, "bob"), {}, { "bob" } },
        { "audit object type", entry(7, "EXAMPLE\\bob"), {}, {} },
        { "GUID in upper case", entry(kAccessAllowedObject, "EXAMPLE\\bob", "{00299570-246D-11D0-A768-00AA006E0529}"),
            { "EXAMPLE\\bob" }, {} },
        { "another right", entry(kAccessAllowedObject, "EXAMPLE\\bob", kOtherRight), {}, {} },
        { "GUID without braces", entry(kAccessAllowedObject, "EXAMPLE\\bob", "00299570-246d-11d0-a768-00aa006e0529"),
            {}, {} },
        { "more than control access", entry(kAccessAllowedObject, "EXAMPLE\\bob", kRight, 0x130), {}, {} },
        { "read property only", entry(kAccessAllowedObject, "EXAMPLE\\bob", kRight, 0x10), {}, {} },
        { "no object-type flag", entry(kAccessAllowedObject, "EXAMPLE\\bob", kRight, kControlAccess, 0), {}, {} },
        { "inherited object type only", entry(kAccessAllowedObject, "EXAMPLE\\bob", kRight, kControlAccess, 2), {},
            {} },
        { "both object types", entry(kAccessDeniedObject, "EXAMPLE\\bob", kRight, kControlAccess, 3), {},
            { "EXAMPLE\\bob" } },
        { "unnamed account", { kAccessAllowedObject, kObjectTypePresent, kControlAccess, kRight, unnamedSid() },
            { "S-1-5-21-1-2-3-1104" }, {} },
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RightHolders holders = ExtendedRightHolders({ c.entry }, kRight);
        EXPECT_EQ(holders.granted, c.granted);
        EXPECT_EQ(holders.denied, c.denied);
        // An audit entry is one of the right's, neither granting nor denying it.
        EXPECT_EQ(IsExtendedRightEntry(c.entry, kRight), !c.granted.empty() || !c.denied.empty() || c.entry.type == 7)
            << "selected";
    }
}

TEST(ExtendedRightEntriesTest, ListsEveryEntryInOrderAndATrusteeOncePerEntry)
{
    // The third entry carries the other right and is left out, so the granted names are those of
    // the first, fourth and fifth entries in list order. Bob has two entries and is named twice,
    // as names are not merged.
    const ObjectAcl acl { entry(kAccessAllowedObject, "EXAMPLE\\bob"), entry(kAccessDeniedObject, "EXAMPLE\\eve"),
        entry(kAccessAllowedObject, "EXAMPLE\\alice", kOtherRight), entry(kAccessAllowedObject, "EXAMPLE\\alice"),
        entry(kAccessAllowedObject, "EXAMPLE\\bob") };
    const RightHolders holders = ExtendedRightHolders(acl, kRight);
    EXPECT_EQ(holders.granted, (std::vector<std::string> { "EXAMPLE\\bob", "EXAMPLE\\alice", "EXAMPLE\\bob" }));
    EXPECT_EQ(holders.denied, std::vector<std::string> { "EXAMPLE\\eve" });
    EXPECT_TRUE(ExtendedRightHolders({}, kRight).granted.empty());
}

TEST(ExtendedRightEntriesTest, TheRightIsItsGuidInBraces)
{
    EXPECT_EQ(BracedRightGuid("00299570-246d-11d0-a768-00aa006e0529"), kRight);
    // Given with its braces, it gets a second pair and matches nothing.
    const std::string twice = BracedRightGuid(kRight);
    EXPECT_EQ(twice, std::string("{") + kRight + "}");
    EXPECT_FALSE(IsExtendedRightEntry(entry(kAccessAllowedObject, "bob"), twice));
}

// The two names are not interchangeable: the account bob matches the trustee EXAMPLE\bob, but the
// account EXAMPLE\bob does not match the trustee bob.
struct MatchCase {
    const char* trustee;
    const char* account;
    bool matches;
};

TEST(ExtendedRightEntriesTest, MatchesTrusteesIgnoringCaseAndABareNameInEveryDomain)
{
    // An account without a "\" is compared with what follows the trustee's first "\", or with the
    // whole trustee if it has none. An account with a "\" is compared with the whole trustee. So
    // EXAMPLE\sub\bob has the name sub\bob, which differs from bob, while the account sub\bob
    // contains a "\" and is held against the full text. A prefix is no match in either direction.
    const std::vector<MatchCase> cases {
        { "EXAMPLE\\bob", "bob", true },
        { "OTHER\\Bob", "BOB", true },
        { "bob", "bob", true },
        { "Bob", "bOB", true },
        { "EXAMPLE\\bobby", "bob", false },
        { "EXAMPLE\\bob", "bobby", false },
        { "EXAMPLE\\bob", "EXAMPLE\\bob", true },
        { "example\\BOB", "EXAMPLE\\bob", true },
        { "OTHER\\bob", "EXAMPLE\\bob", false },
        { "bob", "EXAMPLE\\bob", false },
        // Only the first "\" separates the domain.
        { "EXAMPLE\\sub\\bob", "bob", false },
        { "EXAMPLE\\sub\\bob", "sub\\bob", false },
        { "EXAMPLE\\sub\\bob", "example\\SUB\\bob", true },
        { "EXAMPLE\\", "", true },
        { "EXAMPLE\\bob", "", false },
        // Case beyond ASCII.
        { "EXAMPLE\\\xC3\x85sa", "\xC3\xA5sa", true },
        { "\xC3\x84RZTE\\bob", "\xC3\xA4rzte\\BOB", true },
        { "S-1-5-21-1-2-3-1104", "s-1-5-21-1-2-3-1104", true },
        { "S-1-5-21-1-2-3-1104", "S-1-5-21-1-2-3-110", false },
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.trustee) + " / " + c.account);
        EXPECT_EQ(TrusteeMatches(c.trustee, c.account), c.matches);
    }
}

struct RevokeCase {
    const char* account;
    bool removed;
    std::vector<std::size_t> kept; // positions in the list below
};

TEST(ExtendedRightEntriesTest, RevokeRemovesEveryMatchingEntryOfTheRight)
{
    // Entries 2 and 3 name bob but are not entries of kRight, one because of its GUID and the
    // other because of its mask, so a revoke for bob must leave them.
    const ObjectAcl acl {
        entry(kAccessAllowedObject, "EXAMPLE\\bob"), // 0
        entry(kAccessDeniedObject, "OTHER\\bob"), // 1
        entry(kAccessAllowedObject, "EXAMPLE\\bob", kOtherRight), // 2
        entry(kAccessAllowedObject, "EXAMPLE\\bob", kRight, 0x130), // 3
        entry(kAccessAllowedObject, "EXAMPLE\\alice"), // 4
        entry(secdesc::kAccessAllowed, "bob"), // 5
        { kAccessAllowedObject, kObjectTypePresent, kControlAccess, kRight, unnamedSid() }, // 6
    };
    // The account bob takes out 0, 1 and 5, in whatever domain and denials as well as grants.
    // EXAMPLE\bob takes out 0 alone, since 1 is in another domain and the trustee of 5 has none.
    const std::vector<RevokeCase> cases {
        { "bob", true, { 2, 3, 4, 6 } },
        { "BOB", true, { 2, 3, 4, 6 } },
        { "EXAMPLE\\bob", true, { 1, 2, 3, 4, 5, 6 } },
        { "other\\BOB", true, { 0, 2, 3, 4, 5, 6 } },
        { "alice", true, { 0, 1, 2, 3, 5, 6 } },
        { "S-1-5-21-1-2-3-1104", true, { 0, 1, 2, 3, 4, 5 } },
        { "eve", false, { 0, 1, 2, 3, 4, 5, 6 } },
        { "NOWHERE\\bob", false, { 0, 1, 2, 3, 4, 5, 6 } },
    };
    for (const RevokeCase& c : cases) {
        SCOPED_TRACE(c.account);
        // The removal edits the list in place, so each case needs its own copy.
        ObjectAcl changed = acl;
        EXPECT_EQ(RemoveExtendedRightEntries(changed, c.account, kRight), c.removed);
        // The positions in kept rise, so the comparison also proves that the surviving entries
        // keep their order.
        ObjectAcl expected;
        for (const std::size_t position : c.kept)
            expected.push_back(acl[position]);
        EXPECT_EQ(changed, expected);
        // A second revoke finds nothing left to remove.
        EXPECT_FALSE(RemoveExtendedRightEntries(changed, c.account, kRight));
    }
}

TEST(ExtendedRightEntriesTest, AGrantAddsOneObjectEntryThatListsAndRevokes)
{
    EXPECT_EQ(ExtendedRightEntry("EXAMPLE\\bob", kRight, false),
        (ObjectAce { kAccessAllowedObject, kObjectTypePresent, kControlAccess, kRight, std::string("EXAMPLE\\bob") }));
    EXPECT_EQ(ExtendedRightEntry("EXAMPLE\\bob", kRight, true).type, kAccessDeniedObject);

    // Equal entries may stand side by side: the listing names bob twice, and the single revoke
    // below removes both copies.
    ObjectAcl acl;
    acl.push_back(ExtendedRightEntry("EXAMPLE\\bob", kRight, false));
    acl.push_back(ExtendedRightEntry("EXAMPLE\\bob", kRight, false)); // a second, equal grant
    acl.push_back(ExtendedRightEntry("EXAMPLE\\eve", kRight, true));
    const RightHolders holders = ExtendedRightHolders(acl, kRight);
    EXPECT_EQ(holders.granted, (std::vector<std::string> { "EXAMPLE\\bob", "EXAMPLE\\bob" }));
    EXPECT_EQ(holders.denied, std::vector<std::string> { "EXAMPLE\\eve" });
    EXPECT_TRUE(RemoveExtendedRightEntries(acl, "bob", kRight));
    EXPECT_EQ(acl, ObjectAcl { ExtendedRightEntry("EXAMPLE\\eve", kRight, true) });
}

} // namespace
} // namespace tw::agentlibs::ldap

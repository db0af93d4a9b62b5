/*
 * Runs the account functions on listing, creating, deleting, grouping, disabling and passwords
 * against a client held in memory. Logging in with LoginBindery or LoginDirectory decides which of
 * the two stores the same functions work on, so a login comes before the calls that need one. A
 * test then seeds the client's maps, directly or through earlier account calls, and checks the
 * result code, the error text and what the maps hold afterwards. Failures are planted by operation
 * name in the client's failures map and stay in force until that map is changed.
 */
#include "agentlibs/netware/NetWareAccounts.h"

#include <cstring>

#include "agentlibs/netware/tests/NetWareFixture.h"

namespace netware_accounts_test {

using namespace tw::agentlibs::netware;

// Adds shortcuts for reading and seeding the directory tree, and the list buffer that
// GetAllObjects fills.
class NetWareAccountsTest : public NetWareFixture {
protected:
    // Returns the values as plain text so they compare with literals. Both lookups use operator[],
    // so asking for a missing object or attribute gives an empty result but also adds an empty
    // entry to the maps.
    std::vector<std::string> Values(const std::string& object, const std::string& attribute)
    {
        std::vector<std::string> texts;
        // Going through c_str() ends each text at its first NUL, which drops any terminator or
        // padding stored with the value.
        for (const std::string& value : client->tree[object].attributes[attribute])
            texts.emplace_back(value.c_str());
        return texts;
    }
    // Writes to the tree without going through the library, so the object has a class but no
    // attributes. For a name already there only the class changes.
    void AddDirectoryObject(const std::string& name, const std::string& objectClass)
    {
        client->tree[name].objectClass = objectClass;
    }

    // Starts with text so that an expected empty list proves the call cleared the buffer.
    char list[64] = "untouched";
};

TEST_F(NetWareAccountsTest, ObjectKindsByMode)
{
    LoginBindery();
    EXPECT_EQ(GetAllObjects(*library, 1, list, sizeof list, error), kObjectNotFound);
    EXPECT_STREQ(error, "");
    // A bindery without users is a success with an empty list; a directory search that finds
    // nothing gives kObjectNotFound instead.
    EXPECT_EQ(GetAllObjects(*library, 2, list, sizeof list, error), kSuccess);
    EXPECT_STREQ(list, "");
    client->AddStandardBindery(false);
    client->AddBinderyObject(kBinderyUser, "JOE");
    client->AddBinderyObject(kBinderyServer, "FS1");
    EXPECT_EQ(GetAllObjects(*library, 2, list, sizeof list, error), kSuccess);
    // The map would sort JOE before SUPERVISOR; the expected order is the one in which the objects
    // were added. The group EVERYONE is not among the users.
    EXPECT_STREQ(list, "SUPERVISOR,JOE");
    EXPECT_EQ(GetAllObjects(*library, 0, list, sizeof list, error), kSuccess);
    EXPECT_STREQ(list, "FS1");
    client->failures["ScanObject"] = -255;
    EXPECT_EQ(GetAllObjects(*library, 3, list, sizeof list, error), kLibraryFailure);

    LoginDirectory();
    EXPECT_EQ(GetAllObjects(*library, 1, list, sizeof list, error), kObjectNotFound);
    EXPECT_STREQ(error, "Type not supproted");
}

TEST_F(NetWareAccountsTest, NotInitialisedOrOtherModes)
{
    auto owned = std::make_unique<InMemoryNetWareClient>();
    CNetWareLibrary fresh(std::move(owned), output);
    EXPECT_EQ(GetAllObjects(fresh, 2, list, sizeof list, error), kNotInitialised);
    EXPECT_STREQ(list, "");
    // Connecting with 7 fails and leaves the library in neither mode, so the account calls below
    // are refused with kNoAccess rather than kNotInitialised.
    ASSERT_EQ(library->Connect(7), kObjectNotFound);
    EXPECT_EQ(GetAllObjects(*library, 2, list, sizeof list, error), kNoAccess);
    EXPECT_EQ(CreateUser(*library, "JOE", "", error), kNoAccess);
    EXPECT_EQ(SetUserLoginStatus(*library, "JOE", false, error), kNoAccess);
}

TEST_F(NetWareAccountsTest, DirectorySearchRunsEveryPassAndStopsAtAWholeName)
{
    LoginDirectory();
    // Five users at the client's default of two entries per pass need three passes (2, 2 and 1),
    // so a search that stopped after its first pass would list only two names.
    for (const char* name : { "ann", "bob", "cy", "dee", "eve" })
        AddDirectoryObject(name, "User");
    AddDirectoryObject("staff", "Group");
    EXPECT_EQ(GetAllObjects(*library, 2, list, sizeof list, error), kSuccess);
    EXPECT_STREQ(list, "ann,bob,cy,dee,eve");
    EXPECT_EQ(GetAllObjects(*library, 3, list, sizeof list, error), kSuccess);
    EXPECT_STREQ(list, "staff");
    // "ann,bob" takes 8 bytes with its terminator. Adding ",cy" would need 11, one more than the
    // 10 given, so the list ends after bob instead of inside a name.
    EXPECT_EQ(GetAllObjects(*library, 2, list, 10, error), kLibraryFailure);
    EXPECT_STREQ(list, "ann,bob");
    EXPECT_TRUE(client->openBuffers.empty());
    EXPECT_TRUE(client->openFilters.empty());
}

// A list that the caller's buffer cuts short is not every object there is:
// it fails in both modes, with the names that fit and the reason.
TEST_F(NetWareAccountsTest, ListCutShortByTheBufferFails)
{
    // The full list is 13 characters and needs 14 bytes with its terminator, so 13 is the largest
    // capacity that still fails and 14 the smallest that succeeds. At 9 only the first two names
    // fit, using 8 bytes.
    const struct {
        bool bindery;
        std::size_t capacity;
        int result;
        const char* names;
    } cases[] = {
        { true, 9, kLibraryFailure, "ANN,BOB" },
        { true, 13, kLibraryFailure, "ANN,BOB" },
        { true, 14, kSuccess, "ANN,BOB,CYRIL" },
        { false, 9, kLibraryFailure, "ann,bob" },
        { false, 14, kSuccess, "ann,bob,cyril" },
    };
    // Upper case goes to the bindery and lower case to the tree, so the expected names also show
    // which store was listed.
    for (const char* name : { "ANN", "BOB", "CYRIL" })
        client->AddBinderyObject(kBinderyUser, name);
    for (const char* name : { "ann", "bob", "cyril" })
        AddDirectoryObject(name, "User");
    LoginBindery();
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << (test.bindery ? "bindery " : "directory ") << test.capacity);
        // Switches once, at the first directory row. Nothing switches back, so bindery rows must
        // stay ahead of directory rows in the table.
        if (!test.bindery && library->IsBindery())
            LoginDirectory();
        // Resets the text so that a message left by the previous row cannot satisfy this row's
        // check.
        std::strcpy(error, "untouched");
        EXPECT_EQ(GetAllObjects(*library, 2, list, test.capacity, error), test.result);
        EXPECT_STREQ(list, test.names);
        if (test.result == kSuccess) {
            // The row before a successful one ended with kBufferFull, so this also shows that the
            // old result does not linger.
            EXPECT_NE(library->LastResult(), kBufferFull);
        } else {
            EXPECT_STREQ(error, "NWLibGetAllObjects: ERR_BUFFER_FULL");
            EXPECT_EQ(library->LastResult(), kBufferFull);
        }
    }
}

TEST_F(NetWareAccountsTest, DirectorySearchWithoutObjects)
{
    LoginDirectory();
    EXPECT_EQ(GetAllObjects(*library, 3, list, sizeof list, error), kObjectNotFound);
    EXPECT_STREQ(error, "[13] NWDSGetObjectCount: Object not found");
    // Fails while the filter is still being built, so the two checks below cover the release of
    // handles on an early exit.
    client->failures["AddFilterToken"] = -304;
    EXPECT_EQ(GetAllObjects(*library, 3, list, sizeof list, error), kLibraryFailure);
    EXPECT_STREQ(error, "[6] NWDSAddFilterToken: ERR_BUFFER_FULL");
    EXPECT_TRUE(client->openBuffers.empty());
    EXPECT_TRUE(client->openFilters.empty());
}

TEST_F(NetWareAccountsTest, BinderyUserIsCreatedWithOrWithoutDefaults)
{
    LoginBindery();
    client->AddStandardBindery(false);
    EXPECT_EQ(CreateUser(*library, "JOE", "ignored", error), kSuccess);
    // References into a std::map survive later insertions, so joe stays valid until the bindery is
    // cleared further down; it must not be used after that.
    const auto& joe = client->bindery[{ kBinderyUser, "JOE" }];
    EXPECT_EQ(joe.sets.size(), 2u);
    EXPECT_EQ(joe.items.size(), 5u);
    // Membership is recorded in three places: two sets on the user and one on the group. A new
    // user must appear in all of them for EVERYONE.
    EXPECT_EQ(joe.sets.at("GROUPS_I'M_IN").count("EVERYONE"), 1u);
    EXPECT_EQ(joe.sets.at("SECURITY_EQUALS").count("EVERYONE"), 1u);
    EXPECT_EQ((client->bindery[{ kBinderyGroup, "EVERYONE" }].sets["GROUP_MEMBERS"].count("JOE")), 1u);
    const PropertySegment node = joe.items.at("NODE_CONTROL");
    EXPECT_EQ(node[4], 0x00);
    EXPECT_EQ(node[5], 0xFF);
    EXPECT_EQ(node[9], 0xFF);
    // With no USER_DEFAULTS on SUPERVISOR the login control is all zeros; when the defaults exist,
    // as in the second half, the whole segment equals them.
    EXPECT_EQ(joe.items.at("LOGIN_CONTROL"), PropertySegment {});

    client->bindery.clear();
    client->AddStandardBindery(true);
    EXPECT_EQ(CreateUser(*library, "ANN", "", error), kSuccess);
    EXPECT_EQ((client->bindery[{ kBinderyUser, "ANN" }].items.at("LOGIN_CONTROL")),
        (client->bindery[{ kBinderyUser, "SUPERVISOR" }].items.at("USER_DEFAULTS")));
    EXPECT_EQ(CreateUser(*library, "ANN", "", error), kLibraryFailure);
}

TEST_F(NetWareAccountsTest, BinderyMembershipIsUndoneOnFailure)
{
    LoginBindery();
    client->AddStandardBindery(false);
    ASSERT_EQ(CreateUser(*library, "JOE", "", error), kSuccess);
    ASSERT_EQ(CreateGroup(*library, "STAFF", error), kSuccess);
    EXPECT_EQ(AddUserToGroup(*library, "JOE", "NOBODY", error), kObjectNotFound);
    // The part after the colon is the property here, so adding to the user's own sets still works
    // and only the group's set refuses. The zero counts below therefore show that no half-made
    // membership is left on the user.
    client->failures["AddToSet:GROUP_MEMBERS"] = -248;
    EXPECT_EQ(AddUserToGroup(*library, "JOE", "STAFF", error), kLibraryFailure);
    const auto& joe = client->bindery[{ kBinderyUser, "JOE" }];
    EXPECT_EQ(joe.sets.at("GROUPS_I'M_IN").count("STAFF"), 0u);
    EXPECT_EQ(joe.sets.at("SECURITY_EQUALS").count("STAFF"), 0u);
    client->failures.clear();
    EXPECT_EQ(AddUserToGroup(*library, "JOE", "STAFF", error), kSuccess);
    EXPECT_EQ((client->bindery[{ kBinderyGroup, "STAFF" }].sets["GROUP_MEMBERS"].count("JOE")), 1u);
    EXPECT_EQ(RemoveUserFromGroup(*library, "JOE", "STAFF", error), kSuccess);
    EXPECT_EQ((client->bindery[{ kBinderyGroup, "STAFF" }].sets["GROUP_MEMBERS"].count("JOE")), 0u);
    EXPECT_EQ(joe.sets.at("GROUPS_I'M_IN").count("STAFF"), 0u);
    EXPECT_EQ(DeleteGroup(*library, "STAFF", error), kSuccess);
    EXPECT_EQ(DeleteGroup(*library, "STAFF", error), kLibraryFailure);
}

TEST_F(NetWareAccountsTest, DirectoryUserWithoutSurnameGetsItsName)
{
    LoginDirectory();
    EXPECT_EQ(CreateUser(*library, "joe", "", error), kSuccess);
    EXPECT_STREQ(error, "");
    EXPECT_EQ(client->tree["joe"].objectClass, "User");
    // An empty surname is replaced by the object's own name, while a given one is stored as it is.
    EXPECT_EQ(Values("joe", "Surname"), std::vector<std::string> { "joe" });
    EXPECT_EQ(CreateUser(*library, "ann", "Smith", error), kSuccess);
    EXPECT_EQ(Values("ann", "Surname"), std::vector<std::string> { "Smith" });
    EXPECT_EQ(CreateUser(*library, "ann", "Smith", error), kLibraryFailure);
    EXPECT_STREQ(error, "[4] NWDSAddObject: ERR_ENTRY_ALREADY_EXISTS");
    EXPECT_EQ(CreateGroup(*library, "staff", error), kSuccess);
    EXPECT_EQ(client->tree["staff"].objectClass, "Group");
    EXPECT_EQ(DeleteUser(*library, "nobody", error), kLibraryFailure);
    EXPECT_STREQ(error, "[0] NWDSRemoveObject: ERR_NO_SUCH_ENTRY");
    EXPECT_TRUE(client->openBuffers.empty());
}

TEST_F(NetWareAccountsTest, FailingGroupModifyLeavesMembershipAsItWas)
{
    LoginDirectory();
    ASSERT_EQ(CreateUser(*library, "joe", "", error), kSuccess);
    ASSERT_EQ(CreateGroup(*library, "staff", error), kSuccess);
    ASSERT_EQ(CreateGroup(*library, "admins", error), kSuccess);
    // An existing membership lets the later checks tell removing the one new value from wiping the
    // whole attribute.
    ASSERT_EQ(AddUserToGroup(*library, "joe", "admins", error), kSuccess);
    // Limited to the group object, so modifying the user still succeeds and has to be taken back
    // when the group's turn fails.
    client->failures["ModifyObject:staff"] = -672;
    EXPECT_EQ(AddUserToGroup(*library, "joe", "staff", error), kLibraryFailure);
    EXPECT_STREQ(error, "[10] NWDSModifyObject: ERR_NO_ACCESS");
    EXPECT_EQ(Values("joe", "Group Membership"), std::vector<std::string> { "admins" });
    // The result kept is that of the group's failure, not that of the calls which restore the
    // user.
    EXPECT_EQ(library->LastResult(), -672);

    // Assigning a new map also drops the entry for staff, so only admins refuses now. Both sides
    // of the membership must survive the failed removal.
    client->failures = { { "ModifyObject:admins", -672 } };
    EXPECT_EQ(RemoveUserFromGroup(*library, "joe", "admins", error), kLibraryFailure);
    EXPECT_EQ(Values("joe", "Group Membership"), std::vector<std::string> { "admins" });
    EXPECT_EQ(Values("admins", "Member"), std::vector<std::string> { "joe" });

    // A failure before the group's modify keeps the user's side.
    client->failures = { { "PutChange:Member", -304 } };
    // The failure is tied to the Member attribute, so the change to the user's Group Membership
    // goes through first.
    EXPECT_EQ(AddUserToGroup(*library, "joe", "staff", error), kLibraryFailure);
    EXPECT_STREQ(error, "[8] NWDSPutChange: ERR_BUFFER_FULL");
    EXPECT_EQ(Values("joe", "Group Membership"), (std::vector<std::string> { "admins", "staff" }));
    EXPECT_TRUE(client->openBuffers.empty());
}

TEST_F(NetWareAccountsTest, DisablingALogin)
{
    LoginBindery();
    client->AddStandardBindery(false);
    ASSERT_EQ(CreateUser(*library, "JOE", "", error), kSuccess);
    EXPECT_EQ(SetUserLoginStatus(*library, "JOE", false, error), kSuccess);
    // The argument says whether login is allowed but the stored byte says whether it is disabled,
    // so false gives 0xFF and true gives 0x00.
    EXPECT_EQ((client->bindery[{ kBinderyUser, "JOE" }].items["LOGIN_CONTROL"][3]), 0xFF);
    EXPECT_EQ(SetUserLoginStatus(*library, "JOE", true, error), kSuccess);
    EXPECT_EQ((client->bindery[{ kBinderyUser, "JOE" }].items["LOGIN_CONTROL"][3]), 0x00);
    EXPECT_EQ(SetUserLoginStatus(*library, "NOBODY", true, error), kLibraryFailure);

    LoginDirectory();
    ASSERT_EQ(CreateUser(*library, "joe", "", error), kSuccess);
    EXPECT_EQ(SetUserLoginStatus(*library, "joe", false, error), kSuccess);
    // The same inversion holds in the directory: false is stored as "1". Index 0 relies on the
    // call above having written a value, since operator[] would otherwise yield an empty vector.
    EXPECT_EQ(
        library->FieldTypes().FormatValue("Login Disabled", client->tree["joe"].attributes["Login Disabled"][0]), "1");
    EXPECT_EQ(SetUserLoginStatus(*library, "joe", true, error), kSuccess);
    EXPECT_EQ(
        library->FieldTypes().FormatValue("Login Disabled", client->tree["joe"].attributes["Login Disabled"][0]), "0");
}

TEST_F(NetWareAccountsTest, PasswordsChangeAfterTheCheck)
{
    LoginBindery();
    client->AddStandardBindery(false);
    ASSERT_EQ(CreateUser(*library, "JOE", "", error), kSuccess);
    // The user was created without a password, so the empty old password matches.
    EXPECT_EQ(ChangePassword(*library, "JOE", "", "new"), kSuccess);
    // A wrong old password gives kObjectNotFound in the bindery but kLibraryFailure in the
    // directory; in both, the stored password stays as the last successful change left it.
    EXPECT_EQ(ChangePassword(*library, "JOE", "wrong", "x"), kObjectNotFound);
    EXPECT_EQ((client->bindery[{ kBinderyUser, "JOE" }].password), "new");
    LoginDirectory();
    ASSERT_EQ(CreateUser(*library, "joe", "", error), kSuccess);
    EXPECT_EQ(ChangePassword(*library, "joe", "", "pw2"), kSuccess);
    EXPECT_EQ(ChangePassword(*library, "joe", "bad", "x"), kLibraryFailure);
    EXPECT_EQ(client->tree["joe"].password, "pw2");
}

} // namespace netware_accounts_test

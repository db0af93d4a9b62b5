/*
 * Drives CNetWareLibrary through initialisation, connecting, login and logout against an in-memory
 * client, with no network behind it. A test sets up the client's connections, resources and
 * failures, calls the library, and then compares the returned code and error text with what the
 * client has recorded. The client's sets of open connections, open contexts and logins show
 * whether a failed or finished call gave back what it had opened. The directory login's steps are
 * covered by one parameterised test that makes a different client operation fail in each case.
 */
#include "agentlibs/netware/CNetWareLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "agentlibs/netware/NetWareErrorText.h"
#include "agentlibs/netware/tests/InMemoryNetWareClient.h"

namespace cnetware_library_test {

using namespace tw::agentlibs::netware;

// Each test gets a new library and client. The library owns the client, and the raw pointer lets a
// test change or inspect it while the library lives.
class CNetWareLibraryTest : public testing::Test {
protected:
    CNetWareLibraryTest()
    {
        auto owned = std::make_unique<InMemoryNetWareClient>();
        // Has to be read before the move below, which leaves owned empty.
        client = owned.get();
        // The first number is the name format: Login's name type 0 finds a resource of format 2,
        // and name type 1 one of format 8.
        client->resources["SERVER1"] = { 2, { { "ADMIN", "secret" } } };
        client->resources["TREE1"] = { 8, { { "admin", "pw" } } };
        library = std::make_unique<CNetWareLibrary>(std::move(owned));
    }

    // Counts exact matches of the operation's name; the client records it without the object it
    // was called for.
    int calls(const std::string& operation) const
    {
        return static_cast<int>(std::count(client->calls.begin(), client->calls.end(), operation));
    }

    InMemoryNetWareClient* client = nullptr;
    std::unique_ptr<CNetWareLibrary> library;
    // Starts with a text that no expectation uses, so a check for an empty error proves that the
    // call cleared it.
    char error[kErrorBufferSize] = "untouched";
};

// The second Init reports success from the kept state, which the single recorded call of each
// operation shows.
TEST_F(CNetWareLibraryTest, InitialisesOnce)
{
    EXPECT_EQ(library->Init(), kSuccess);
    EXPECT_TRUE(library->IsInitialised());
    EXPECT_EQ(library->Init(), kSuccess);
    EXPECT_EQ(calls("InitialiseCallLibrary"), 1);
    EXPECT_EQ(calls("LoadLocaleTables"), 1);
}

TEST_F(CNetWareLibraryTest, FailingCallLibraryLeavesItUninitialised)
{
    client->failures["InitialiseCallLibrary"] = 1;
    EXPECT_EQ(library->Init(), kLibraryFailure);
    EXPECT_FALSE(library->IsInitialised());
    // Logout depends on a successful Init and reports its absence in both the code and the text.
    EXPECT_EQ(library->Logout(error), kNotInitialised);
    EXPECT_STREQ(error, "NWLibLogout: Not initialised");
}

TEST_F(CNetWareLibraryTest, ConnectTakesTheFirstQualifyingConnection)
{
    // The fields are state, directory and opens. In directory mode the first entry has no
    // directory and the second refuses to open, so the scan must go on to the third.
    client->connections = { { 2, 0, true }, { 2, 1, false }, { 2, 1, true } };
    EXPECT_EQ(library->Connect(CNetWareLibrary::kDirectory), kSuccess);
    EXPECT_EQ(client->openConnections.size(), 1u);
    ASSERT_EQ(client->openContexts.size(), 1u);
    // Only the added bit 4 is checked, because a new context already carries flag 1 and so holds 5
    // afterwards.
    EXPECT_EQ(client->contextFlags[library->Context()] & 4u, 4u);

    // Forgets the first connection on the client's side, so the next count covers just the second
    // Connect.
    client->openConnections.clear();
    EXPECT_EQ(library->Connect(CNetWareLibrary::kBindery), kSuccess);
    EXPECT_EQ(client->openConnections.size(), 1u);
}

TEST_F(CNetWareLibraryTest, ConnectEndsWhenTheScanRunsOut)
{
    // Neither entry qualifies for the directory: the first has state 1 and the second has no
    // directory.
    client->connections = { { 1, 1, true }, { 2, 0, true } };
    EXPECT_EQ(library->Connect(CNetWareLibrary::kDirectory), kObjectNotFound);
    EXPECT_EQ(library->Connect(7), kObjectNotFound);
    client->connections.push_back({ 2, 1, true });
    // A qualifying connection is there now, but without a context it is of no use and must not
    // stay open.
    client->failures["CreateContext"] = kContextCreationFailed;
    EXPECT_EQ(library->Connect(CNetWareLibrary::kDirectory), kObjectNotFound);
    EXPECT_TRUE(client->openConnections.empty());
    // Replaces the whole map, so the CreateContext failure is gone too. A scan error other than
    // the end of the list gives kLibraryFailure, not kObjectNotFound.
    client->failures = { { "ScanConnections", -1 } };
    EXPECT_EQ(library->Connect(CNetWareLibrary::kBindery), kLibraryFailure);
}

TEST_F(CNetWareLibraryTest, ConnectWithoutDirectoryReleasesWhatItOpened)
{
    client->connections = { { 2, 1, true } };
    // The connection opens and the context can be created, so both have to be released again.
    client->directoryAvailable = false;
    EXPECT_EQ(library->Connect(CNetWareLibrary::kDirectory), kObjectNotFound);
    EXPECT_TRUE(client->openConnections.empty());
    EXPECT_TRUE(client->openContexts.empty());
}

TEST_F(CNetWareLibraryTest, UnknownNameTypeOpensNothing)
{
    // Name type 2 is neither 0 nor 1 and is turned down before the client is asked to open
    // anything.
    EXPECT_EQ(library->Login(0, true, 2, "SERVER1", "ADMIN", "secret", error), kObjectNotFound);
    EXPECT_STREQ(error, "");
    EXPECT_EQ(calls("OpenConnectionByName"), 0);
    EXPECT_TRUE(client->openConnections.empty());
}

TEST_F(CNetWareLibraryTest, BinderyLoginAndLogout)
{
    ASSERT_EQ(library->Init(), kSuccess);
    EXPECT_EQ(library->Login(0, true, 0, "SERVER1", "ADMIN", "secret", error), kSuccess);
    EXPECT_TRUE(library->IsLoggedIn());
    EXPECT_EQ(client->loggedIn.count(library->Connection()), 1u);
    EXPECT_EQ(library->Logout(error), kSuccess);
    EXPECT_FALSE(library->IsLoggedIn());
    EXPECT_TRUE(client->openConnections.empty());
    EXPECT_EQ(library->Mode(), CNetWareLibrary::kBindery);
}

TEST_F(CNetWareLibraryTest, BinderyLoginWithWrongPasswordClosesTheConnection)
{
    EXPECT_EQ(library->Login(0, true, 0, "SERVER1", "ADMIN", "wrong", error), kNoAccess);
    // The number in brackets tells which step failed. The return value is the general code, while
    // LastResult keeps the client's own.
    EXPECT_STREQ(error, "[8] NWLoginToFileServer: DSERR_BAD_PASSWORD");
    EXPECT_EQ(library->LastResult(), InMemoryNetWareClient::kBadPassword);
    EXPECT_TRUE(client->openConnections.empty());
    EXPECT_FALSE(library->IsLoggedIn());
}

TEST_F(CNetWareLibraryTest, DirectoryLoginToATree)
{
    ASSERT_EQ(library->Init(), kSuccess);
    EXPECT_EQ(library->Login(1, true, 1, "TREE1", "admin", "pw", error), kSuccess);
    EXPECT_STREQ(error, "");
    // Kept in a local because the client's flags and texts are looked up by this handle.
    const std::uint32_t context = library->Context();
    EXPECT_EQ(client->contextTexts[context][kTreeName], "TREE1");
    EXPECT_EQ(client->contextTexts[context][kNameContext], "[Root]");
    EXPECT_EQ(client->contextFlags[context] & 4u, 4u);
    EXPECT_EQ(library->Logout(error), kSuccess);
    EXPECT_TRUE(client->openContexts.empty());
    EXPECT_TRUE(client->loggedIn.empty());
}

// The operation is the key under which the client is told to fail and result is the code it then
// returns; text and code are what Login has to report for it.
struct LoginFailure {
    const char* name; // the case's name in the test's
    const char* operation;
    std::int32_t result;
    const char* text;
    int code;
};

// A case prints as its name where a failure or the test list shows it.
void PrintTo(const LoginFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class DirectoryLoginFailureTest : public CNetWareLibraryTest, public testing::WithParamInterface<LoginFailure> { };

// Whichever step fails, Login must undo the earlier ones. A failure in step 6, for example, comes
// after the login and authentication, yet no login, context or connection may remain.
TEST_P(DirectoryLoginFailureTest, ReleasesContextAndConnection)
{
    const LoginFailure& c = GetParam();
    client->failures[c.operation] = c.result;
    EXPECT_EQ(library->Login(1, true, 0, "SERVER1", "ADMIN", "secret", error), c.code);
    EXPECT_STREQ(error, c.text);
    EXPECT_EQ(library->LastResult(), c.result);
    EXPECT_TRUE(client->openConnections.empty());
    EXPECT_TRUE(client->openContexts.empty());
    EXPECT_TRUE(client->loggedIn.empty());
    EXPECT_FALSE(library->IsLoggedIn());
}

// The cases follow the bracketed step numbers 0 to 7. The name is separate from the operation
// because a test name may not contain the space in "SetContextText tree"; that key lets the two
// context texts fail one at a time.
INSTANTIATE_TEST_SUITE_P(Steps, DirectoryLoginFailureTest,
    testing::Values(LoginFailure { "OpenConnectionByName", "OpenConnectionByName", -601,
                        "[0] NWCCOpenConnByName: ERR_NO_SUCH_ENTRY", 6 },
        LoginFailure { "CreateContext", "CreateContext", -328,
            "[1] NWDSCreateContextHandle: ERR_CONTEXT_CREATION: Failed to create a context-usually because Unicode "
            "tables were not loaded",
            4 },
        LoginFailure { "SetContextTextTree", "SetContextText tree", -303, "[2] NWDSSetContext: ERR_BAD_CONTEXT", 4 },
        LoginFailure { "SetContextText", "SetContextText", -303, "[3] NWDSSetContext: ERR_BAD_CONTEXT", 4 },
        LoginFailure { "DirectoryLogin", "DirectoryLogin", -669, "[4] NWDSLogin: ERR_FAILED_AUTHENTICATION", 4 },
        LoginFailure { "Authenticate", "Authenticate", 35324, "[5] NWDSAuthenticate: Unknown error 35324", 5 },
        LoginFailure { "GetContextFlags", "GetContextFlags", -303, "[6] NWDSGetContext: ERR_BAD_CONTEXT", 4 },
        LoginFailure { "SetContextFlags", "SetContextFlags", -303, "[7] NWDSSetContext: ERR_BAD_CONTEXT", 4 }),
    [](const testing::TestParamInfo<LoginFailure>& info) { return std::string(info.param.name); });

TEST_F(CNetWareLibraryTest, LoginLibraryGetsOneMoreAttemptInState1)
{
    client->failures["LoginLibraryLogin"] = 1;
    EXPECT_EQ(library->Login(0, false, 0, "", "", "", error), kLibraryFailure);
    EXPECT_EQ(calls("LoginLibraryLogin"), 1);
    // State 1 earns a second attempt: one call from the login above plus two from this one make
    // the 3 expected below.
    client->failures["LoginLibraryState"] = 1;
    EXPECT_EQ(library->Login(0, false, 0, "", "", "", error), kLibraryFailure);
    EXPECT_EQ(calls("LoginLibraryLogin"), 3);
    client->failures.erase("LoginLibraryLogin");
    EXPECT_EQ(library->Login(0, false, 0, "", "", "", error), kSuccess);
}

TEST_F(CNetWareLibraryTest, FailingCloseKeepsTheState)
{
    ASSERT_EQ(library->Init(), kSuccess);
    ASSERT_EQ(library->Login(0, true, 0, "SERVER1", "ADMIN", "secret", error), kSuccess);
    client->failures["CloseConnection"] = -322;
    // Both operations fail, and the error that reaches the caller is the one from closing the
    // connection.
    client->failures["BinderyLogout"] = -1;
    EXPECT_EQ(library->Logout(error), kLibraryFailure);
    EXPECT_STREQ(error, "[0] NWCCCloseConn: ERR_INVALID_HANDLE");
    // The connection is still open on the client, so the library keeps its handle and stays logged
    // in.
    EXPECT_TRUE(library->IsLoggedIn());
    EXPECT_NE(library->Connection(), 0u);
}

} // namespace cnetware_library_test

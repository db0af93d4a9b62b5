/*
 * Tests the built library through its exported C functions, which are looked up by name at run
 * time instead of being linked. The fixture writes a file with a chosen ACL into a temporary
 * folder, asks for an account's rights and copies the answer into C++ strings before releasing the
 * library's texts. A separate test loads and unloads the library repeatedly and compares the heap
 * in use. The accounts daemon, mail and nobody must exist on the machine, and the folder's file
 * system must support POSIX ACLs.
 */
#include "agentlibs/filesecurity/QuenraFileSecurity.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <pwd.h>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/SharedLibrary.h"
#include "testing/TempFolder.h"

namespace quenra_file_security_test {

using Rights = int (*)(const char*, const char*, unsigned int*, char**, char**);
using Valid = int (*)(const char*, char**);
using FreeText = void (*)(char*);

constexpr unsigned kRead = 0x00120089;
constexpr unsigned kWrite = 0x00120116;
constexpr unsigned kExecute = 0x001200A0;
// WRITE_DAC, WRITE_OWNER and DELETE, together 0x000D0000.
constexpr unsigned kOwnerExtras = 0x00040000 | 0x00080000 | 0x00010000;

class QuenraFileSecurityTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no test calls through a
        // null function pointer.
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
        rights = m_library.entry<Rights>("FileSecurityGetRightsForUser");
        valid = m_library.entry<Valid>("FileSecurityCheckValidAccountName");
        freeText = m_library.entry<FreeText>("FileSecurityFreeString");
        ASSERT_TRUE(rights && valid && freeText);
    }

    // A file with the ACL of `text` (setfacl's long form).
    std::string fileWithAcl(const std::string& text)
    {
        const std::string path = m_folder.file("file");
        // The file must exist before acl_set_file can replace its ACL. The name is fixed, so a
        // second call within one test writes to the same file.
        m_folder.write("file", "data");
        acl_t acl = acl_from_text(text.c_str());
        EXPECT_NE(acl, nullptr) << text;
        EXPECT_EQ(acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl), 0) << text;
        acl_free(acl);
        return path;
    }

    // Keeps apart a null rights text and an empty one, which look the same once copied into a
    // string.
    struct Answer {
        int result;
        unsigned mask;
        std::string rights;
        bool rightsNull;
        std::string error;
    };
    Answer Ask(const std::string& file, const std::string& account)
    {
        // Starts at a value no test expects, so a mask of 0 in the answer shows that the library
        // wrote it.
        unsigned mask = 77;
        char* text = nullptr;
        char* error = nullptr;
        // Braced initializers are evaluated from left to right, so the call has filled mask, text
        // and error before the later members read them. With parentheses that order would not be
        // guaranteed.
        Answer answer { rights(file.c_str(), account.c_str(), &mask, &text, &error), mask, text ? text : "",
            text == nullptr, error ? error : "" };
        freeText(text);
        freeText(error);
        return answer;
    }

    static std::string ownerName()
    {
        // The effective user owns the files the test creates.
        const passwd* entry = getpwuid(geteuid());
        return entry ? entry->pw_name : "";
    }

    tw::testsupport::TempFolder m_folder { "tw-filesecurity" };
    const tw::testsupport::SharedLibrary m_library { QUENRA_FILESECURITY_LIBRARY };
    // These point into m_library's code and may be called only while it is loaded.
    Rights rights = nullptr;
    Valid valid = nullptr;
    FreeText freeText = nullptr;
};

struct RightsCase {
    const char* account;
    unsigned mask;
};

TEST_F(QuenraFileSecurityTest, EffectiveRightsFollowTheAcl)
{
    // The mask entry r-x cuts daemon's rwx to r-x and mail's rw- to r--. It doesn't touch the
    // owner's or the others' entry, so the owner keeps rw- and nobody gets --x.
    const std::string file = fileWithAcl("user::rw-,user:daemon:rwx,group::r--,group:mail:rw-,mask::r-x,other::--x");
    const RightsCase cases[] = {
        { "daemon", kRead | kExecute }, // named user, limited by the mask
        { "mail", kRead }, // named group, limited by the mask
        { "nobody", kExecute }, // no entry: the others' entry
        { "Everyone", kExecute },
    };
    for (const RightsCase& c : cases) {
        const Answer answer = Ask(file, c.account);
        EXPECT_EQ(answer.result, 1) << c.account << ": " << answer.error;
        EXPECT_EQ(answer.mask, c.mask) << c.account;
        EXPECT_EQ(answer.error, "") << c.account;
    }
    const Answer owner = Ask(file, ownerName());
    // Read and write join to 0x0012019F, and the owner's extra rights raise that to 0x001F019F.
    EXPECT_EQ(owner.mask, kRead | kWrite | kOwnerExtras);
    EXPECT_NE(owner.rights.find("WRITE_DAC"), std::string::npos);
    EXPECT_EQ(Ask(file, "mail").rights,
        "READ_CONTROL,SYNCHRONIZE,FILE_READ_DATA,FILE_LIST_DIRECTORY,FILE_READ_EA,FILE_READ_ATTRIBUTES,"
        "FILE_GENERIC_READ");
}

// An account without rights is a valid answer: result 1, mask 0 and an allocated empty text. A
// null text is left for failures, as the next test checks.
TEST_F(QuenraFileSecurityTest, NoRightsIsAnEmptyTextAndSuccess)
{
    const std::string file = fileWithAcl("user::rw-,group::---,other::---");
    const Answer answer = Ask(file, "nobody");
    EXPECT_EQ(answer.result, 1);
    EXPECT_EQ(answer.mask, 0u);
    EXPECT_FALSE(answer.rightsNull);
    EXPECT_EQ(answer.rights, "");
}

TEST_F(QuenraFileSecurityTest, FailuresAreCollected)
{
    const std::string file = fileWithAcl("user::rw-,group::r--,other::r--");
    const std::string missing = m_folder.file("missing");
    const std::string noFile = "The system cannot find the file specified.";
    const std::string noAccount = "No mapping between account names and security IDs was done.";
    const Answer cases[] = {
        Ask(missing, "daemon"),
        Ask(file, "no-such-account-here"),
        Ask(missing, "no-such-account-here"),
    };
    // With both failures the file's text comes first, in the order in which the library makes its
    // checks.
    const std::string errors[] = { noFile, noAccount, noFile + "," + noAccount };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].result, 0) << i;
        EXPECT_EQ(cases[i].mask, 0u) << i;
        EXPECT_TRUE(cases[i].rightsNull) << i;
        EXPECT_EQ(cases[i].error, errors[i]) << i;
    }
}

TEST_F(QuenraFileSecurityTest, AccountNamesAreCheckedOnThisComputer)
{
    for (const char* known : { "daemon", "mail", "Everyone", "BUILTIN\\Users" }) {
        char* error = nullptr;
        EXPECT_EQ(valid(known, &error), 1) << known;
        EXPECT_EQ(error, nullptr) << known;
    }
    char* error = nullptr;
    EXPECT_EQ(valid("no-such-account-here", &error), 0);
    // Stops here on null, since building a std::string from a null pointer is undefined.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error), "No mapping between account names and security IDs was done.");
    freeText(error);
    freeText(nullptr);
}

// The module loads a helper library by name for a call and closes it again:
// nothing the library made for itself may stay behind once it is unloaded.
// Under LeakSanitizer a leak fails the program at exit; in other builds the
// heap in use must not grow with the number of loads.
TEST(QuenraFileSecurityUnloadTest, LoadingAndUnloadingAThousandTimesLeavesNothingBehind)
{
    // Each call loads the library anew, and the local object's end unloads it. The ASSERT macros
    // return from the lambda only, which is why it must return void.
    const auto loadAndCall = [] {
        const tw::testsupport::SharedLibrary library(QUENRA_FILESECURITY_LIBRARY);
        ASSERT_TRUE(library.isLoaded()) << library.error();
        const auto valid = library.entry<Valid>("FileSecurityCheckValidAccountName");
        ASSERT_NE(valid, nullptr);
        char* error = nullptr;
        // A well-known name is compared ignoring case, through the library's character classes.
        EXPECT_EQ(valid("everyone", &error), 1);
        EXPECT_EQ(error, nullptr);
    };
    // One load before measuring lets allocations that happen only once count in the starting
    // value.
    loadAndCall();
    const std::size_t before = mallinfo2().uordblks;
    for (int n = 0; n < 1000; ++n)
        loadAndCall();
    const std::size_t after = mallinfo2().uordblks;
    // 240 bytes kept by each load would be 240,000.
    EXPECT_LT(after, before + 16384) << before << " -> " << after;
}

} // namespace quenra_file_security_test

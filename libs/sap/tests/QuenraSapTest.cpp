/*
 * Loads the built library and calls its functions by name, through function pointer types declared
 * here. Those types must be kept equal to the header by hand, since a looked-up name carries no
 * signature to check. Each test makes a call and then reads the collected lines back through
 * Lines.
 */
#include "libs/sap/QuenraSap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "testing/SharedLibrary.h"

namespace quenra_sap_test {

using Request = unsigned char (*)(const char* const*, const char* const*, char***, int*, char*);
using Collected = void (*)(char***, int*);

class QuenraSapTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.isLoaded()) << m_library.error(); }
    // Copies the texts out at once, because the library's pointers last only until its next call.
    // Serves SAPErrors and SAPOutput alike, whose signatures are the same.
    std::vector<std::string> Lines(const char* which)
    {
        char** lines = nullptr;
        int count = -1;
        m_library.entry<Collected>(which)(&lines, &count);
        return std::vector<std::string>(lines, lines + count);
    }

    const tw::testsupport::SharedLibrary m_library { QUENRA_SAP_LIBRARY };
};

TEST_F(QuenraSapTest, EveryRequestFailsWithOneText)
{
    const char* fields[] = { "USERNAME", "@" };
    const char* values[] = { "someone", "@" };
    for (const char* name : { "SAPCreateUser", "SAPDeleteUser", "SAPListAllUsers", "SAPListUserProfiles",
             "SAPModifyUser", "SAPProvideList", "SAPReadTable", "SAPReadUserDetails", "SAPSystemInfo" }) {
        char error[1024] = "";
        char** lines = nullptr;
        // Starts at -1 so that the 0 expected below must have been written by the library.
        int count = -1;
        EXPECT_EQ(m_library.entry<Request>(name)(fields, values, &lines, &count, error), 0) << name;
        EXPECT_EQ(count, 0) << name;
        EXPECT_STREQ(error, QUENRA_SAP_UNAVAILABLE) << name;
        // Exactly one text, though earlier rounds failed too: each request empties the list first.
        EXPECT_EQ(Lines("SAPErrors"), std::vector<std::string> { QUENRA_SAP_UNAVAILABLE }) << name;
    }
    for (const char* name : { "SAPLogon", "SAPTest" }) {
        char error[1024] = "";
        using Logon = unsigned char (*)(const char* const*, const char* const*, char*);
        EXPECT_EQ(m_library.entry<Logon>(name)(fields, values, error), 0) << name;
        EXPECT_STREQ(error, QUENRA_SAP_UNAVAILABLE) << name;
    }
}

TEST_F(QuenraSapTest, TheLibrarysOwnFunctionsWork)
{
    char error[1024] = "";
    char** lines = nullptr;
    int count = 0;
    EXPECT_EQ(m_library.entry<unsigned char (*)(char***, int*, char*)>("SAPHelp")(&lines, &count, error), 1);
    // Stops the test here on a wrong count, as lines[0] is read next.
    ASSERT_EQ(count, 14);
    EXPECT_EQ(std::string(lines[0]).rfind("Logon: !ASHOST", 0), 0u);
    EXPECT_TRUE(Lines("SAPErrors").empty());
    EXPECT_EQ(m_library.entry<unsigned char (*)(char*)>("SAPMemoryTest")(error), 1);
    EXPECT_EQ(Lines("SAPOutput"), std::vector<std::string> { "Tested 1000 + 500 elements 2 times" });
    EXPECT_EQ(m_library.entry<unsigned char (*)(char*)>("SAPLogoff")(error), 1);
    EXPECT_EQ(Lines("SAPOutput"), std::vector<std::string> { "No connection to close." });
}

} // namespace quenra_sap_test

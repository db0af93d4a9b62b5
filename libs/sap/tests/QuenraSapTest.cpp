#include "libs/sap/QuenraSap.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quenra_sap_test {

using Request = unsigned char (*)(const char* const*, const char* const*, char***, int*, char*);
using Collected = void (*)(char***, int*);

class QuenraSapTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_library = dlopen(QUENRA_SAP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
    }
    void TearDown() override
    {
        if (m_library != nullptr)
            dlclose(m_library);
    }
    template <typename Function> Function entry(const char* name)
    {
        void* address = dlsym(m_library, name);
        EXPECT_NE(address, nullptr) << name;
        return reinterpret_cast<Function>(address);
    }
    std::vector<std::string> Lines(const char* which)
    {
        char** lines = nullptr;
        int count = -1;
        entry<Collected>(which)(&lines, &count);
        return std::vector<std::string>(lines, lines + count);
    }

    void* m_library = nullptr;
};

TEST_F(QuenraSapTest, EveryRequestFailsWithOneText)
{
    const char* fields[] = { "USERNAME", "@" };
    const char* values[] = { "someone", "@" };
    for (const char* name : { "SAPCreateUser", "SAPDeleteUser", "SAPListAllUsers", "SAPListUserProfiles",
             "SAPModifyUser", "SAPProvideList", "SAPReadTable", "SAPReadUserDetails", "SAPSystemInfo" }) {
        char error[1024] = "";
        char** lines = nullptr;
        int count = -1;
        EXPECT_EQ(entry<Request>(name)(fields, values, &lines, &count, error), 0) << name;
        EXPECT_EQ(count, 0) << name;
        EXPECT_STREQ(error, QUENRA_SAP_UNAVAILABLE) << name;
        EXPECT_EQ(Lines("SAPErrors"), std::vector<std::string> { QUENRA_SAP_UNAVAILABLE }) << name;
    }
    for (const char* name : { "SAPLogon", "SAPTest" }) {
        char error[1024] = "";
        using Logon = unsigned char (*)(const char* const*, const char* const*, char*);
        EXPECT_EQ(entry<Logon>(name)(fields, values, error), 0) << name;
        EXPECT_STREQ(error, QUENRA_SAP_UNAVAILABLE) << name;
    }
}

TEST_F(QuenraSapTest, TheLibrarysOwnFunctionsWork)
{
    char error[1024] = "";
    char** lines = nullptr;
    int count = 0;
    EXPECT_EQ(entry<unsigned char (*)(char***, int*, char*)>("SAPHelp")(&lines, &count, error), 1);
    ASSERT_EQ(count, 14);
    EXPECT_EQ(std::string(lines[0]).rfind("Logon: !ASHOST", 0), 0u);
    EXPECT_TRUE(Lines("SAPErrors").empty());
    EXPECT_EQ(entry<unsigned char (*)(char*)>("SAPMemoryTest")(error), 1);
    EXPECT_EQ(Lines("SAPOutput"), std::vector<std::string> { "Tested 1000 + 500 elements 2 times" });
    EXPECT_EQ(entry<unsigned char (*)(char*)>("SAPLogoff")(error), 1);
    EXPECT_EQ(Lines("SAPOutput"), std::vector<std::string> { "No connection to close." });
}

} // namespace quenra_sap_test

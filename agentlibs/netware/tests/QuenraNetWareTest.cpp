/*
 * Loads the built shared library by its path and calls its C exports by name, as a host program
 * would. The one test runs in a fixed order: the failed init comes first, and the later calls show
 * how each export answers when the library was never initialised.
 */
#include "agentlibs/netware/QuenraNetWare.h"

#include <gtest/gtest.h>
#include <string>

#include "testing/SharedLibrary.h"

namespace quenra_netware_test {

// The shipped library: no NetWare client exists, so the call library fails.
TEST(QuenraNetWareTest, ShippedLibraryReportsTheMissingClient)
{
    const tw::testsupport::SharedLibrary library(QUENRA_NETWARE_LIBRARY);
    ASSERT_TRUE(library.isLoaded()) << library.error();
    // The types are written out by hand and the symbols are found by name, so the compiler cannot
    // compare them. A changed export signature has to be changed here as well.
    const auto init = library.entry<int (*)()>("NWLibInit");
    const auto connect = library.entry<int (*)(int)>("NWLibConnect");
    const auto login
        = library.entry<int (*)(int, int, int, const char*, const char*, const char*, char*)>("NWLibLogin");
    const auto logout = library.entry<int (*)(char*)>("NWLibLogout");
    const auto errorText = library.entry<void (*)(int, char*)>("NWLibErrorText");
    const auto lastError = library.entry<void (*)(char*)>("NWGetLastError");
    ASSERT_TRUE(init && connect && login && logout && errorText && lastError);

    char text[256] = "untouched";
    // 4 is the code whose text is read back in the next step.
    EXPECT_EQ(init(), 4);
    errorText(4, text);
    EXPECT_STREQ(text, "NetWare library failure");
    errorText(2, text);
    EXPECT_STREQ(text, "Library already initialised");
    // The failed init does not count as initialised, so logout refuses with 1.
    EXPECT_EQ(logout(text), 1);
    EXPECT_STREQ(text, "NWLibLogout: Not initialised");
    EXPECT_EQ(connect(1), 6);
    EXPECT_EQ(login(0, 1, 0, "SERVER1", "ADMIN", "pw", text), 6);
    EXPECT_STREQ(text, "[0] NWCCOpenConnByName: ERR_NO_CONNECTION");
    // The failed login left nothing for this call to report; it overwrites the login's message
    // with the empty text.
    lastError(text);
    EXPECT_STREQ(text, "");
    // An internal function must not be visible among the exports.
    EXPECT_EQ(library.entry<void (*)()>("MakeNetWareClient"), nullptr);
}

} // namespace quenra_netware_test

/*
 * Checks that maskPasswords() hides password values in a connection string and leaves the other
 * text as written.
 */
#include "platform/odbc/ConnectText.h"

#include <gtest/gtest.h>

namespace tw::odbc {
namespace connect_text_test {

TEST(ConnectTextTest, MasksEveryPasswordValue)
{
    struct Case {
        const char* connect;
        const char* shown;
    };
    // In the braced value neither the ";" nor the doubled "}}" ends it, so one mask replaces it
    // whole. PWD as a value or in a file name stays.
    const Case cases[] = {
        { "DSN=Archive;UID=sa;PWD=secret;", "DSN=Archive;UID=sa;PWD=********;" },
        { "DSN=Archive;pwd=secret", "DSN=Archive;pwd=********" },
        { "Driver=x;Password={a;b}}c};Server=h", "Driver=x;Password=********;Server=h" },
        { "DSN=x; PassWord = s ;UID=u", "DSN=x; PassWord =********;UID=u" },
        { "DSN=PWD;Database=pwd.db", "DSN=PWD;Database=pwd.db" },
        { "Archive", "Archive" },
        { "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maskPasswords(c.connect), c.shown) << c.connect;
    }
}

} // namespace connect_text_test
} // namespace tw::odbc

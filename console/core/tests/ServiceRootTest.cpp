/*
 * Checks that a ServiceRootRegistration sets the process's service root for its own lifetime, and
 * that the logging functions write through whatever root is current.
 */
#include "console/core/ServiceRoot.h"

#include "console/core/DiagnosticLog.h"
#include "console/core/LogFunctions.h"
#include "console/core/ProgramFolders.h"
#include "console/core/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace tw {
namespace service_root_test {

TEST(ServiceRootTest, ARegistrationLastsAsLongAsItsObjectAndRestoresTheRootItReplaced)
{
    CProgramFolders outer;
    CProgramFolders inner;
    // Needs a process in which no earlier test has left a registration behind.
    EXPECT_EQ(serviceRoot().programFolders, nullptr);
    {
        const ServiceRootRegistration outerRoot({ .programFolders = &outer });
        EXPECT_EQ(&GetProgramFolders(), &outer);
        {
            // Registrations nest: the inner one hides the outer root and hands it back when its
            // scope ends, so they must end in reverse order.
            const ServiceRootRegistration innerRoot({ .programFolders = &inner });
            EXPECT_EQ(&GetProgramFolders(), &inner);
        }
        EXPECT_EQ(&GetProgramFolders(), &outer);
    }
    EXPECT_EQ(serviceRoot().programFolders, nullptr);
}

TEST(ServiceRootTest, TheLoggingCallsWriteToTheRootsLogAndNowhereWithoutOne)
{
    // Without a root the entry is dropped, not held back, so the capture made later must not find
    // it.
    LogError(QStringLiteral("Before"), QStringLiteral("dropped"));
    EXPECT_TRUE(GetDiagnosticLogFileName().isEmpty());

    test::LogCapture capture;
    LogError(QStringLiteral("During"), QStringLiteral("kept"));
    ASSERT_EQ(capture.WithTitle(QStringLiteral("During")).size(), 1u);
    EXPECT_TRUE(capture.WithTitle(QStringLiteral("Before")).empty());
}

} // namespace service_root_test
} // namespace tw

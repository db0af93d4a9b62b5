// The main of the connections' tests: a private environment and a core
// application, whose event loops the reconnect cycle runs in.

#include "console/connections/tests/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const tw::connections::testing::TestEnvironment environment;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The main of test programs that need an event loop but no widgets: a
// private home and registry, then a QCoreApplication.

#include "testing/PrivateRegistry.h"
#include "testing/TempHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const tw::testsupport::TempHome home;
    const tw::testsupport::PrivateRegistry registry;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The main of widget tests: a private home and registry, then a widget
// application on the offscreen platform, so no display is needed. Every
// dialog a test shows is checked for cut texts, and no modifier key a test
// pressed stays held for the next.

#include "testing/CutTexts.h"
#include "testing/HeldModifiers.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const tw::testsupport::TempHome home;
    const tw::testsupport::PrivateRegistry registry;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const tw::testsupport::CutTextWatch cutTexts;
    ::testing::InitGoogleTest(&argc, argv);
    // Owned by GoogleTest's listeners from here on.
    ::testing::UnitTest::GetInstance()->listeners().Append(new tw::testsupport::ReleaseHeldModifiers);
    return RUN_ALL_TESTS();
}

/*
 * Shows that a QTest key click leaves its modifiers set in QGuiApplication, and that the
 * listener's OnTestEnd clears them.
 */
#include "testing/HeldModifiers.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace held_modifiers_test {

TEST(HeldModifiersTest, AKeyClickWithAModifierLeavesItHeldUntilTheTestEnds)
{
    QLineEdit edit;
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_NE(QGuiApplication::keyboardModifiers(), Qt::NoModifier) << "QTest let the modifiers go itself";

    // Called by hand, since the real end of this test comes after its last expectation.
    ReleaseHeldModifiers().OnTestEnd(*::testing::UnitTest::GetInstance()->current_test_info());
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
}

} // namespace held_modifiers_test
} // namespace tw::testsupport

/*
 * After each test, asks the application which modifiers it takes as held and sends the matching
 * key releases to a temporary widget.
 */
#include "testing/HeldModifiers.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <utility>

namespace tw::testsupport {

void ReleaseHeldModifiers::OnTestEnd(const ::testing::TestInfo&)
{
    static constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
        { Qt::ShiftModifier, Qt::Key_Shift },
        { Qt::ControlModifier, Qt::Key_Control },
        { Qt::AltModifier, Qt::Key_Alt },
        { Qt::MetaModifier, Qt::Key_Meta },
    };
    // Never shown: it only takes the modifier keys' releases.
    QWidget receiver;
    // The state is asked again for each key, as a release may already have changed it; keys not
    // held get no event.
    for (const auto& [modifier, key] : kModifierKeys) {
        if (QGuiApplication::keyboardModifiers().testFlag(modifier))
            QTest::keyRelease(&receiver, key, Qt::NoModifier);
    }
}

} // namespace tw::testsupport

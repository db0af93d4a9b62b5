#pragma once
// QTest's key clicks with a modifier (Shift+Tab, Shift+Down) end with the
// modifier key's release, which carries the modifier as the state before
// it, as keyboards report it; the application keeps the modifiers of the
// last key event as the ones held, so it takes Shift as still held. A later
// test of the same program then extends a selection where it meant to start
// one. ReleaseHeldModifiers lets every held modifier go at the end of each
// test; the widget test main installs it for the whole program. UI thread
// only.

#include <gtest/gtest.h>

namespace tw::testsupport {

class ReleaseHeldModifiers : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

} // namespace tw::testsupport

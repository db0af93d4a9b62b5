#pragma once
// A fixture for tests that read the string pools' figures. The pools are the
// process's: each test starts with their free blocks given back, whatever an
// earlier test of the program allocated and freed.

#include "console/core/StringBufferPools.h"

#include <gtest/gtest.h>

namespace tw::test {

class RecoveredStringPools : public testing::Test {
protected:
    void SetUp() override { RecoverStringBuffers(); }
};

} // namespace tw::test

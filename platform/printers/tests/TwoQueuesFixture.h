#pragma once
// A private cupsd with two queues, "alpha" (shared, "First queue" in
// "Room 1") and "beta" (not shared, "Second queue" in "Room 2"), and a print
// server that talks to it. A test is skipped where cupsd does not start.

#include "platform/printers/PrintServer.h"
#include "platform/printers/tests/PrivateCupsd.h"

#include <gtest/gtest.h>

namespace tw::testsupport {

class TwoQueuesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_cupsd.Started())
            GTEST_SKIP() << m_cupsd.Reason();
        ASSERT_TRUE(m_cupsd.AddPrinter("alpha", "First queue", "Room 1", true));
        ASSERT_TRUE(m_cupsd.AddPrinter("beta", "Second queue", "Room 2", false));
    }

    PrivateCupsd m_cupsd;
    printers::PrintServer m_server { m_cupsd.Server() };
};

} // namespace tw::testsupport

#pragma once
// A test suite whose tests share one private slapd as the computer's
// directory (SlapdDirectory): it comes up before the suite's first test and
// goes after its last. Each test is skipped where slapd cannot start; a
// fixture's own SetUp calls this one first and stops when IsSkipped().

#include "testing/SlapdDirectory.h"

#include <memory>

#include <gtest/gtest.h>

namespace tw::testsupport {

template <class Base = ::testing::Test> class SlapdDirectorySuite : public Base {
protected:
    static void SetUpTestSuite() { s_directory = std::make_unique<SlapdDirectory>(); }
    static void TearDownTestSuite() { s_directory.reset(); }
    void SetUp() override
    {
        if (!s_directory->error().empty())
            GTEST_SKIP() << "slapd cannot start: " << s_directory->error();
        s_server = &s_directory->server();
    }

    // The suite's directory, between its first and last test.
    inline static std::unique_ptr<SlapdDirectory> s_directory;
    inline static SlapdServer* s_server = nullptr;
};

} // namespace tw::testsupport

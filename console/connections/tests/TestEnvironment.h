#pragma once
// Every test program of the connections runs with HOME, the XDG folders,
// TMPDIR and both registries in a temporary folder of its own, removed at
// exit, so that no test writes outside it. Built first thing in main.

#include <QTemporaryDir>

namespace tw::connections::testing {

class TestEnvironment {
public:
    TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

private:
    QTemporaryDir m_root;
};

} // namespace tw::connections::testing

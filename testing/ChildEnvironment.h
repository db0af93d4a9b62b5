#pragma once
// The environment of a program under test: the test's own, without the
// variables that configure this product (TARNWELL_*) and systemd's
// INVOCATION_ID and NOTIFY_SOCKET, then the test's `settings`
// ("NAME=value"). So a program sees only the configuration its test gives
// it, while the rest (PATH, the locale, markers of the test run) passes on.

#include <string>
#include <vector>

namespace tw::testsupport {

std::vector<std::string> childEnvironment(const std::vector<std::string>& settings);

} // namespace tw::testsupport

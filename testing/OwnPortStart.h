#pragma once
// Starting a test's server on a free loopback port picked for it.
//
// freeLoopbackPort's port is free when picked but released again before the
// server binds it, so a test running at the same time may take it first. A
// server counts as started only once it listens there itself
// (ChildProcess::waitForOwnPort); when instead something else holds the
// port, the server starts again on a fresh one.

#include "testing/ChildProcess.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace tw::testsupport {

// Starts in total at most this many times when other programs keep taking
// the port picked.
inline constexpr int kOwnPortAttempts = 3;

// Starts the program `spec()` gives in `child` (stopping one started before)
// and waits until it listens on `port` itself. When it did not but another
// program holds that port (listening, whether it answers or not), or the
// program wrote into its output file (ChildSpec::outputFile) that the port
// was in use, as when a program that held it has let go since, stops it,
// calls `moveToFreshPort` and starts again: that picks a fresh free port,
// puts it wherever the program reads its port from (a configuration file,
// the arguments `spec()` gives) and returns it. Returns the port the
// program listens on; 0 when it could not be executed, ended or did not
// listen within `limit` (it is stopped then), or every attempt's port was
// taken.
std::uint16_t startOnOwnPort(ChildProcess& child, std::uint16_t port, const std::function<ChildSpec()>& spec,
    const std::function<std::uint16_t()>& moveToFreshPort, std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace tw::testsupport

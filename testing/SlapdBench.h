#pragma once
// Benchmarks against a private slapd that is the computer's directory: the
// program's main, and the plain libldap connection their baselines make.

#include "testing/BenchRatios.h"

#include <ldap.h>

#include <span>
#include <string>

namespace tw::testsupport {

// Starts a private slapd that also holds `ldif`, points LDAPURI at its socket
// before the first libldap call, and runs the benchmarks as
// RunBenchmarksWithRatios does. The process exit code: 1 when slapd cannot
// start (said on standard error) or for unrecognised arguments.
int RunBenchmarksOnSlapd(int argc, char** argv, const std::string& ldif, std::span<const BenchRatio> ratios);

// A libldap connection to LDAPURI's socket, version 3, bound by SASL EXTERNAL
// as the socket's own user; the caller unbinds it.
LDAP* BindOverSocket();

} // namespace tw::testsupport

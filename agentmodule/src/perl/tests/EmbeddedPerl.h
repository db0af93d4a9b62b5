#pragma once
// A Perl interpreter of the test's own, built for one test and destroyed
// with it; Run evaluates Perl code and returns $@.

#include "agentmodule/src/perl/PerlApi.h"

namespace tw::quenra::testing {

class EmbeddedPerl {
public:
    EmbeddedPerl();
    ~EmbeddedPerl();
    EmbeddedPerl(const EmbeddedPerl&) = delete;
    EmbeddedPerl& operator=(const EmbeddedPerl&) = delete;

    PerlInterpreter* Interpreter() const { return m_perl; }
    // Evaluates `code`; returns the error text, empty when none.
    std::string Run(const char* code);
    // The text of a package variable ("main::x"), empty when undefined.
    std::string Variable(const char* name);

private:
    PerlInterpreter* m_perl;
};

} // namespace tw::quenra::testing

#pragma once
// PerlOutput: the module's output sink on Perl's standard output handle
// (PerlIO_stdout), the handle the script's own print uses, so the module's
// lines and the script's keep their order, also on a pipe. A die while a
// line is written (a layer whose WRITE dies) leaves Write and Flush as the
// exception PerlDeath (PerlTrap.h), so a caller's values are released on the
// way out; a caller keeps what it must undo in objects that undo it.

#include "agentmodule/src/perl/PerlApi.h"

#include "agentmodule/src/core/OutputSink.h"

namespace tw::quenra {

class PerlOutput final : public OutputSink {
public:
    explicit PerlOutput(pTHX)
        : m_perl(aTHX)
    {
    }

    void Write(std::string_view text) override;
    // Hands what the script printed so far to the system, before a library
    // writes lines of its own to the same standard output.
    void Flush();

private:
    PerlInterpreter* m_perl;
};

} // namespace tw::quenra

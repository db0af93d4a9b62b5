#include "agentmodule/src/perl/PerlOutput.h"

#include "agentmodule/src/perl/PerlTrap.h"

namespace tw::quenra {

// A layer of the handle may run the script's code (PerlIO::via), which may
// die while the caller's C++ values are alive: the die leaves as PerlDeath.
void PerlOutput::Write(std::string_view text)
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] { PerlIO_write(PerlIO_stdout(), text.data(), text.size()); });
}

void PerlOutput::Flush()
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] { PerlIO_flush(PerlIO_stdout()); });
}

} // namespace tw::quenra

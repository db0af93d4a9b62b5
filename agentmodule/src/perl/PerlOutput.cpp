#include "agentmodule/src/perl/PerlOutput.h"

namespace tw::quenra {

void PerlOutput::Write(std::string_view text)
{
    dTHXa(m_perl);
    PerlIO_write(PerlIO_stdout(), text.data(), text.size());
}

void PerlOutput::Flush()
{
    dTHXa(m_perl);
    PerlIO_flush(PerlIO_stdout());
}

} // namespace tw::quenra

/*
 * Gives a test a working Perl: the constructor runs the process-wide setup once, then builds an
 * interpreter and runs the program "0" in it, after which Run and Variable can evaluate code and
 * read package variables until the destructor frees it.
 */
#include "agentmodule/src/perl/tests/EmbeddedPerl.h"

namespace tw::quenra::testing {
namespace {

void initialiseOnce()
{
    static const bool initialised = [] {
        int argc = 1;
        char name[] = "test";
        char* arguments[] = { name, nullptr };
        char** argv = arguments;
        char* environment[] = { nullptr };
        char** env = environment;
        PERL_SYS_INIT3(&argc, &argv, &env);
        return true;
    }();
    (void)initialised;
}

} // namespace

EmbeddedPerl::EmbeddedPerl()
{
    initialiseOnce();
    m_perl = perl_alloc();
    PERL_SET_CONTEXT(m_perl);
    perl_construct(m_perl);
    dTHXa(m_perl);
    // Moves END blocks from perl_run to perl_destruct, so they run at teardown, after the test's
    // own code.
    PL_exit_flags |= PERL_EXIT_DESTRUCT_END;
    char name[] = "test";
    char flag[] = "-e";
    char code[] = "0";
    char* arguments[] = { name, flag, code, nullptr };
    perl_parse(m_perl, nullptr, 3, arguments, nullptr);
    perl_run(m_perl);
}

EmbeddedPerl::~EmbeddedPerl()
{
    PERL_SET_CONTEXT(m_perl);
    perl_destruct(m_perl);
    perl_free(m_perl);
}

std::string EmbeddedPerl::Run(const char* code)
{
    dTHXa(m_perl);
    // With FALSE a die does not croak into the test but stays in $@.
    eval_pv(code, FALSE);
    return SvTRUE(ERRSV) ? std::string(SvPV_nolen(ERRSV)) : std::string();
}

std::string EmbeddedPerl::Variable(const char* name)
{
    dTHXa(m_perl);
    SV* value = get_sv(name, 0);
    return value != nullptr && SvOK(value) ? std::string(SvPV_nolen(value)) : std::string();
}

} // namespace tw::quenra::testing

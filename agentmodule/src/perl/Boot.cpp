// The module's bootstrap. Perl's loader calls boot_Quenra (also exported as
// _boot_Quenra) with the module name and, when the script gave one, the
// version it expects. Under the module lock it checks the version and only
// then registers the names, so a refused version leaves no name behind.
//
// Every registered name runs its function inside the guard of
// CallFrame::Bind, which turns a Perl die caught as PerlDeath (PerlTrap.h)
// back into the die once the function's C++ values are gone.
#include "agentmodule/src/perl/PerlApi.h"

#include "agentmodule/src/core/UsageTable.h"
#include "agentmodule/src/core/VersionRule.h"
#include "agentmodule/src/perl/CallFrame.h"

#include <array>

// The registration that xsubpp generates for the functions of this build.
EXTERN_C XS_EXTERNAL(boot_Quenra__Glue);

namespace tw::quenra {
namespace {

// The function of every name this build does not have: the usage check,
// then the death that says so.
XS_INTERNAL(unavailableFunction)
{
    dXSARGS;
    const CallFrame frame(aTHX_ cv, ax, items);
    frame.Die({ "Quenra::", frame.Entry().name, kUnavailableText });
}

VersionSource packageVersion(pTHX_ const char* name)
{
    SV* value = get_sv(name, 0);
    if (value == nullptr)
        return {};
    VersionSource source { true, std::nullopt };
    if (SvOK(value)) {
        STRLEN length = 0;
        const char* text = SvPV(value, length);
        source.text = std::string(text, length);
    }
    return source;
}

// Dies with the version message when the rule refuses the version. The C++
// values end with this function, before the caller dies.
bool versionRefused(pTHX_ I32 ax, I32 items, SV* message)
{
    STRLEN length = 0;
    const char* moduleText = SvPV(ST(0), length);
    const std::string module(moduleText, length);
    VersionSources sources;
    if (items >= 2) {
        sources.parameter.exists = true;
        if (SvOK(ST(1)))
            sources.parameter.text = std::string(SvPV_nolen(ST(1)));
    } else {
        sources.xsVersion = packageVersion(aTHX_(module + "::XS_VERSION").c_str());
        sources.version = packageVersion(aTHX_(module + "::VERSION").c_str());
    }
    const std::optional<std::string> refusal = CheckModuleVersion(module, sources);
    if (refusal)
        sv_setpvn(message, refusal->data(), refusal->size());
    return refusal.has_value();
}

// Calls the generated registration as Perl would call a subroutine with no
// arguments, and drops its result.
void registerBuiltFunctions(pTHX_ CV* cv)
{
    dSP;
    const SSize_t base = SP - PL_stack_base;
    EXTEND(SP, 1);
    PUSHMARK(SP);
    PUTBACK;
    boot_Quenra__Glue(aTHX_ cv);
    PL_stack_sp = PL_stack_base + base;
}

// Binds every name of the table to its entry: built functions get their
// table index, aliases share their function, the rest die as unavailable.
void bindNames(pTHX)
{
    const auto table = UsageTable();
    for (std::size_t index = 0; index < table.size(); ++index) {
        const UsageEntry& entry = table[index];
        const std::string name = "Quenra::" + std::string(entry.name);
        CV* own = get_cv(name.c_str(), 0);
        if (entry.boundTo.empty() || entry.boundTo == entry.name) {
            if (own == nullptr || !CvISXSUB(own))
                own = newXS(name.c_str(), unavailableFunction, __FILE__);
            CallFrame::Bind(aTHX_ own, index);
            continue;
        }
        CV* primary = get_cv(("Quenra::" + std::string(entry.boundTo)).c_str(), 0);
        XSUBADDR_t function
            = primary != nullptr && CvISXSUB(primary) ? CallFrame::FunctionOf(primary) : unavailableFunction;
        CallFrame::Bind(aTHX_ newXS(name.c_str(), function, __FILE__), index);
    }
}

// Quenra::CLONE, which Perl calls in a new thread's interpreter as it is
// made, while the interpreter it copies is whole: every bound name of the
// copy is bound anew, so its function is kept in the new interpreter. The
// copied names would otherwise run it from the other interpreter, which may
// end first (a thread that loaded the module and then returned). The new
// interpreter also holds the end action of the one it copies.
XS_INTERNAL(bindClonedNames)
{
    dXSARGS;
    PERL_UNUSED_VAR(items);
    AdoptInterpreterEnd(aTHX);
    const auto table = UsageTable();
    for (std::size_t index = 0; index < table.size(); ++index) {
        CV* own = get_cv(("Quenra::" + std::string(table[index].name)).c_str(), 0);
        if (own != nullptr && CallFrame::IsBound(own))
            CallFrame::Bind(aTHX_ own, index);
    }
    XSRETURN_EMPTY;
}

} // namespace
} // namespace tw::quenra

EXTERN_C XS_EXTERNAL(boot_Quenra)
{
    using namespace tw::quenra;
    dXSARGS;
    EnterModuleLock(aTHX);
    if (items < 1)
        croak_xs_usage(cv, "module, ...");
    SV* message = sv_newmortal();
    if (versionRefused(aTHX_ ax, items, message))
        croak_sv(message);
    registerBuiltFunctions(aTHX_ cv);
    bindNames(aTHX);
    newXS("Quenra::CLONE", bindClonedNames, __FILE__);
    LEAVE;
    XSRETURN_YES;
}

// The second name of the bootstrap, for loaders that look it up with the
// leading underscore.
EXTERN_C void _boot_Quenra(pTHX_ CV* cv) __attribute__((alias("boot_Quenra")));

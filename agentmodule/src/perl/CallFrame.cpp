#include "agentmodule/src/perl/CallFrame.h"

#include "agentmodule/src/perl/InterpreterState.h"
#include "agentmodule/src/perl/PerlTrap.h"

#include "agentlibs/common/MemoryFailure.h"

#include <array>
#include <exception>
#include <new>
#include <pthread.h>
#include <stdexcept>
#include <string_view>

namespace tw::quenra {
namespace call_frame {

// The end action of an interpreter, kept in the interpreter.
struct EndAction {
    void (*action)() = nullptr;
};

constexpr std::string_view kEndActionKey = "Quenra::EndAction";

// How many live interpreters of this process hold an end action: those that
// asked and the threads' interpreters cloned from them. Used under the
// module lock, and by a forked child's handler before the child runs on.
int& holders()
{
    static int count = 0;
    return count;
}

// $1, $&, ${^MATCH} and the other variables of a match's text carry no
// read-only flag: their set-magic refuses an assignment (Perl names them by
// their buffer's number, with no name text).
bool isMatchVariable(pTHX_ SV* value)
{
    if (!SvSMAGICAL(value))
        return false;
    const MAGIC* const magic = mg_find(value, PERL_MAGIC_sv);
    return magic != nullptr && magic->mg_ptr == nullptr;
}

} // namespace call_frame

namespace {

// How often this thread holds the module lock.
thread_local int t_lockDepth = 0;

std::recursive_mutex& moduleLock();

// A fork waits for the call another thread is in, so the child's copy of the
// module's state is whole. The child's one thread holds the lock under a
// thread id the lock does not know, so the child gets a fresh lock, held as
// often as the forking thread held it. The forking thread's interpreter is
// the child's one interpreter, and so its one holder of the end action when
// it holds one.
void lockBeforeFork()
{
    moduleLock().lock();
}

void unlockInParent()
{
    moduleLock().unlock();
}

void renewInChild()
{
    std::recursive_mutex& lock = moduleLock();
    new (&lock) std::recursive_mutex;
    for (int depth = 0; depth < t_lockDepth; ++depth)
        lock.lock();
    auto* const forking = static_cast<PerlInterpreter*>(PERL_GET_CONTEXT);
    if (forking == nullptr) {
        call_frame::holders() = 0;
        return;
    }
    dTHXa(forking);
    const auto end = LoadInterpreterState<call_frame::EndAction>(aTHX_ call_frame::kEndActionKey);
    call_frame::holders() = end.action != nullptr ? 1 : 0;
}

std::recursive_mutex& moduleLock()
{
    // The one module lock: the module's state lives as long as the process.
    static std::recursive_mutex lock;
    [[maybe_unused]] static const int forkHandlers = ::pthread_atfork(lockBeforeFork, unlockInParent, renewInChild);
    return lock;
}

void lockModule()
{
    moduleLock().lock();
    ++t_lockDepth;
}

void unlockModule(pTHX_ void*)
{
    --t_lockDepth;
    moduleLock().unlock();
}

// What a C++ exception that left a function dies with, as a mortal Perl
// text: memory running out (std::bad_alloc, or std::length_error for a size
// past a container's room) as the helper libraries name it, any other with
// its own text.
SV* failureText(pTHX_ const std::exception& failure)
{
    const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr
        || dynamic_cast<const std::length_error*>(&failure) != nullptr;
    return sv_2mortal(newSVpv(memory ? agentlibs::kOutOfMemoryText : failure.what(), 0));
}

// The function of every bound subroutine: runs the subroutine's own
// function, kept in an anonymous subroutine of its own, and lets a die it
// caught go on once the function has left its C++ frames. A C++ exception
// the function let out would end the interpreter on its way through Perl's
// frames: it becomes a die, which the script can catch, with the lock given
// back as for any die.
// A die unwinds Perl's save stack, and with it the frame's hold on the
// lock, before the function's C++ values are destroyed; their destructors
// close handles in the module's tables. So the guard holds the lock once
// more over the whole call and lets go only when those frames are gone.
// The call runs trapped, so that also a die no trap inside caught comes
// here and gives the lock back.
XS_INTERNAL(guardedFunction)
{
    CV* function = static_cast<CV*>(CvXSUBANY(cv).any_ptr);
    int died = 0;
    SV* failure = nullptr;
    lockModule();
    try {
        RunTrapped(aTHX_[&] { CvXSUB(function)(aTHX_ function); });
    } catch (const PerlDeath& death) {
        died = death.code;
    } catch (const std::exception& thrown) {
        failure = failureText(aTHX_ thrown);
    }
    unlockModule(aTHX_ nullptr);
    if (died != 0)
        ResumeDeath(aTHX_ PerlDeath { died });
    if (failure != nullptr)
        croak_sv(failure);
}

} // namespace

void EnterModuleLock(pTHX)
{
    ENTER;
    lockModule();
    SAVEDESTRUCTOR_X(unlockModule, nullptr);
}

namespace call_frame {

// The exit list entry, which a thread's interpreter copies with the rest of
// the interpreter: every holder has one. The module's state is the
// process's, so the action waits for the last holder, or for the process's
// first interpreter, whose end is the process's.
void runEndAction(pTHX_ void*)
{
    const auto end = LoadInterpreterState<EndAction>(aTHX_ kEndActionKey);
    if (end.action == nullptr)
        return;
    lockModule();
    if (--holders() == 0 || aTHX == PL_curinterp)
        end.action();
    unlockModule(aTHX_ nullptr);
}

} // namespace call_frame

void CallAtInterpreterEnd(pTHX_ void (*action)())
{
    const bool first = LoadInterpreterState<call_frame::EndAction>(aTHX_ call_frame::kEndActionKey).action == nullptr;
    StoreInterpreterState(aTHX_ call_frame::kEndActionKey, call_frame::EndAction { action });
    if (!first)
        return;
    lockModule();
    ++call_frame::holders();
    unlockModule(aTHX_ nullptr);
    call_atexit(call_frame::runEndAction, nullptr);
}

void AdoptInterpreterEnd(pTHX)
{
    if (LoadInterpreterState<call_frame::EndAction>(aTHX_ call_frame::kEndActionKey).action == nullptr)
        return;
    lockModule();
    ++call_frame::holders();
    unlockModule(aTHX_ nullptr);
}

CallFrame::CallFrame(pTHX_ CV* cv, I32 ax, I32 items)
    : m_perl(aTHX)
    , m_ax(ax)
    , m_entry(&UsageTable()[static_cast<std::size_t>(CvXSUBANY(cv).any_i32)])
{
    EnterModuleLock(aTHX);
    if (!AcceptsCount(*m_entry, static_cast<std::size_t>(items)))
        dieWithUsage();
}

void CallFrame::Bind(pTHX_ CV* cv, std::size_t tableIndex)
{
    CV* function = newXS(nullptr, FunctionOf(cv), __FILE__);
    CvXSUBANY(function).any_i32 = static_cast<I32>(tableIndex);
    CvXSUB(cv) = guardedFunction;
    CvXSUBANY(cv).any_ptr = function;
}

XSUBADDR_t CallFrame::FunctionOf(CV* cv)
{
    if (CvXSUB(cv) != guardedFunction)
        return CvXSUB(cv);
    return CvXSUB(static_cast<CV*>(CvXSUBANY(cv).any_ptr));
}

bool CallFrame::IsBound(CV* cv)
{
    return CvISXSUB(cv) && CvXSUB(cv) == guardedFunction;
}

HV* CallFrame::Hash(I32 index) const
{
    SV* value = reference(index);
    // A read-only or restricted hash (Hash::Util) could not take the
    // results: refused before anything is done.
    if (!SvROK(value) || SvTYPE(SvRV(value)) != SVt_PVHV || SvREADONLY(SvRV(value)))
        dieWithUsage();
    return reinterpret_cast<HV*>(SvRV(value));
}

AV* CallFrame::Array(I32 index) const
{
    SV* value = reference(index);
    if (!SvROK(value) || SvTYPE(SvRV(value)) != SVt_PVAV)
        dieWithUsage();
    return reinterpret_cast<AV*>(SvRV(value));
}

AV* CallFrame::ResultArray(I32 index) const
{
    dTHXa(m_perl);
    AV* const array = Array(index);
    if (SvREADONLY(array))
        RunTrapped(aTHX_[&] { Perl_croak_no_modify(); });
    return array;
}

void CallFrame::Outputs(std::initializer_list<I32> indexes) const
{
    dTHXa(m_perl);
    for (const I32 index : indexes) {
        SV* const value = argument(index);
        if (SvREADONLY(value) || call_frame::isMatchVariable(aTHX_ value))
            RunTrapped(aTHX_[&] { Perl_croak_no_modify(); });
    }
    // Perl's argument stack holds no count of its values: an output that is
    // an element of the call's result array or hash would be freed when the
    // result is emptied, and assigned after that in memory a stored result
    // had taken. The frame holds each output until the call ends.
    for (const I32 index : indexes) {
        SV* const value = argument(index);
        SvREFCNT_inc_simple_void_NN(value);
        SAVEFREESV(value);
    }
}

void CallFrame::Finish() const
{
    dTHXa(m_perl);
    LEAVE;
}

void CallFrame::RunSignalHandlers() const
{
    dTHXa(m_perl);
    RunTrapped(aTHX_[&] { PERL_ASYNC_CHECK(); });
}

SV* CallFrame::argument(I32 index) const
{
    dTHXa(m_perl);
    return PL_stack_base[m_ax + index];
}

SV* CallFrame::reference(I32 index) const
{
    dTHXa(m_perl);
    SV* value = argument(index);
    // A tied scalar or an element of a tied hash holds the reference only
    // once its get-magic has fetched it; before, it holds nothing or the
    // reference of its last fetch.
    RunTrapped(aTHX_[&] { SvGETMAGIC(value); });
    return value;
}

void CallFrame::Die(std::initializer_list<std::string_view> parts) const
{
    dTHXa(m_perl);
    // The message is a mortal Perl text, so no C++ object owns memory when
    // croak leaves the function.
    SV* message = sv_2mortal(newSVpvs(""));
    for (const std::string_view part : parts)
        sv_catpvn(message, part.data(), part.size());
    RunTrapped(aTHX_[&] { croak_sv(message); });
    // RunTrapped has thrown: croak_sv does not return.
    std::abort();
}

void CallFrame::Die(std::string_view text, SV* value, std::string_view end) const
{
    dTHXa(m_perl);
    SV* message = sv_2mortal(newSVpvn(text.data(), text.size()));
    RunTrapped(aTHX_[&] {
        // A value held in UTF-8 makes the message UTF-8; the end is added
        // as bytes all the same. An undefined value adds nothing, as it
        // reads as the empty text everywhere else, without Perl's warning.
        SvGETMAGIC(value);
        if (SvOK(value))
            sv_catsv_nomg(message, value);
        sv_catpvn_flags(message, end.data(), end.size(), SV_CATBYTES);
        croak_sv(message);
    });
    // RunTrapped has thrown: croak_sv does not return.
    std::abort();
}

void CallFrame::dieWithUsage() const
{
    const std::array<std::string_view, 3> parts = UsageTextParts(*m_entry);
    Die({ parts[0], parts[1], parts[2] });
}

} // namespace tw::quenra

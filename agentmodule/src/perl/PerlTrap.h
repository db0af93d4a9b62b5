#pragma once
// Perl's die as a C++ exception.
//
// A Perl die (croak, a die in a tied variable's FETCH or STORE, exit) leaves
// by longjmp, which skips the destructors of the C++ frames it crosses. So
// every call into Perl that may die runs through RunTrapped: the die is
// caught right there, with no C++ value of the action alive, and continues
// as the exception PerlDeath, which unwinds the C++ frames of the call as
// any exception does. The module's guard around each function
// (CallFrame.cpp) catches it once the function's C++ values are gone and
// lets the die go on where Perl sent it. By then Perl has already unwound
// its own stacks (the call frame's hold on the module lock is released; the
// guard's own hold keeps the lock until the C++ frames are gone), so nothing
// between the trap and the guard may touch Perl.
//
// An action holds no C++ value that owns memory while it calls Perl: it is
// skipped when Perl dies.

#include "agentmodule/src/perl/PerlApi.h"

#include <cstdlib>

namespace tw::quenra {

// The jump Perl was making when the trap caught it (JMPENV_JUMP's code).
struct PerlDeath {
    int code;
};

template <typename Action> void RunTrapped(pTHX_ Action&& action)
{
    int code = 0;
    dJMPENV;
    JMPENV_PUSH(code);
    if (code == 0) {
        try {
            action();
        } catch (...) {
            JMPENV_POP;
            throw;
        }
    }
    JMPENV_POP;
    if (code != 0)
        throw PerlDeath { code };
}

// Lets a die caught by RunTrapped go on; call it with no C++ value alive.
[[noreturn]] inline void ResumeDeath(pTHX_ const PerlDeath& death)
{
    JMPENV_JUMP(death.code);
    // JMPENV_JUMP returns only when no frame is left to jump to.
    std::abort();
}

} // namespace tw::quenra

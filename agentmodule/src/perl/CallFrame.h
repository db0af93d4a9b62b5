#pragma once
// CallFrame: the frame of one call into the module.
//
// Built first in every function: it takes the module lock (one process-wide
// recursive lock: every call from every thread and interpreter runs alone)
// and runs the usage check. The lock is released through Perl's save stack,
// so it is released on every way out, also when the call dies. Finish()
// ends a call that returns normally. The guard that Bind puts around the
// function holds the lock once more over the whole call: a die unwinds the
// save stack before the function's C++ values are destroyed, and their
// destructors (a handle closed again) still run under the lock.
//
// Perl's die skips C++ destructors: the frame's deaths, and every call of
// PerlValues, leave as the exception PerlDeath (PerlTrap.h), which the
// module's guard around each function turns back into the die once the
// function's C++ values are gone. A C++ exception (std::exception) that
// leaves a function becomes a die there too: "Out of memory" where memory
// ran out, else the exception's text. The frame itself is trivially
// destructible. Result hashes that are read-only or restricted are refused
// with the usage text, and read-only result arrays with Perl's read-only
// error, before anything is done.
//
// The usage entry of a function is the table index that the bootstrap
// stores in each registered subroutine.

#include "agentmodule/src/perl/PerlApi.h"

#include "agentmodule/src/core/UsageTable.h"

namespace tw::quenra {

class CallFrame {
public:
    // Locks, then dies with the usage text when the count does not pass the
    // entry's rule. `ax` and `items` are the XSUB's own.
    CallFrame(pTHX_ CV* cv, I32 ax, I32 items);

    // The entry this call was registered under.
    const UsageEntry& Entry() const { return *m_entry; }
    // The alias index of the name called (ODBCUpdateRecords and its aliases).
    int Alias() const { return m_entry->alias; }

    // Argument `index` as a hash or array reference, read once through its
    // get-magic (a tied scalar); any other value, and a read-only or
    // restricted hash, dies with the usage text.
    HV* Hash(I32 index) const;
    AV* Array(I32 index) const;
    // An array the function stores its results into: as Array, and a
    // read-only array dies with Perl's read-only error, so that nothing is
    // done that the results could not then report.
    AV* ResultArray(I32 index) const;
    // Dies with Perl's read-only error when one of the arguments, which the
    // function assigns, cannot be modified (a constant, a match variable such
    // as $1); call it before any C++ value exists. The outputs are held
    // until the call ends, also when emptying a result lets go of them.
    void Outputs(std::initializer_list<I32> indexes) const;

    // Leaves the frame (releases the lock) on a normal return.
    void Finish() const;
    // Runs the script's handlers of the signals that came during the call,
    // as Perl runs them between statements: for a wait that a signal
    // interrupted, which goes on once they return. A die in one leaves as
    // PerlDeath.
    void RunSignalHandlers() const;

    // Binds a subroutine to its usage entry and guards it: its function
    // then runs with the entry's index, and a die caught as PerlDeath, or a
    // std::exception it let out, goes on as the die once the function has
    // returned through its C++ frames.
    static void Bind(pTHX_ CV* cv, std::size_t tableIndex);
    // The function a subroutine runs, also once it is bound.
    static XSUBADDR_t FunctionOf(CV* cv);
    // Whether Bind guards the subroutine.
    static bool IsBound(CV* cv);

    // Dies with the parts joined as Perl's error (as PerlDeath); the frame's
    // lock is released.
    [[noreturn]] void Die(std::initializer_list<std::string_view> parts) const;
    // The same with the script's own value between two texts, in its
    // characters as the script holds them (get-magic runs once; undefined
    // reads as the empty text).
    [[noreturn]] void Die(std::string_view text, SV* value, std::string_view end) const;

private:
    [[noreturn]] void dieWithUsage() const;

    SV* argument(I32 index) const;
    // The argument after its get-magic has run.
    SV* reference(I32 index) const;

    PerlInterpreter* m_perl;
    I32 m_ax;
    const UsageEntry* m_entry;
};

// The module lock taken without a usage check: the bootstrap's frame.
void EnterModuleLock(pTHX);

// Runs `action` under the module lock when the script's interpreters are
// done with the module, after the END blocks (Perl's exit list), for the
// module state that outlives a script only where it is left on disk. The
// module's state is the process's: the action runs as the last interpreter
// of this process that holds it ends (this one, the threads' interpreters
// cloned from it, other interpreters that loaded the module), or as the
// process's first interpreter ends. A forked child runs it too, as its
// interpreter ends, on its copy of the state: the action leaves alone what
// another process made. One action per interpreter; a later call replaces
// it.
void CallAtInterpreterEnd(pTHX_ void (*action)());
// Makes a thread's interpreter, cloned from one that holds an end action, a
// holder too; Quenra::CLONE calls it in the new interpreter.
void AdoptInterpreterEnd(pTHX);

} // namespace tw::quenra

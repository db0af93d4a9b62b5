#pragma once
// An alternate signal stack for the calling thread, so that a fatal-signal
// handler set with SA_ONSTACK still runs when the thread has overflowed its
// own stack. Alternate stacks are per thread: every thread whose crashes are
// to be reported calls ensureSignalStack once at its start.
//
// The stack belongs to the thread that asked for it: it is made on the first
// call and taken down and freed when that thread ends. A thread that already
// has an alternate stack (one set up by a sanitizer, say) keeps it.

namespace tw {

// Gives the calling thread an alternate signal stack unless it has one.
// False when none could be set; the thread then runs without one.
bool ensureSignalStack();

} // namespace tw

#pragma once
// Holds SIGPIPE blocked on the calling thread while the object lives, for
// code that runs inside a process it does not own (a script's perl, a
// library's caller) and calls a library that writes to sockets with plain
// write(): a write whose reader has gone then fails with EPIPE, and the
// library reports it, where SIGPIPE at its default would end the process.
// The process's disposition is never changed, so the programs it starts
// still inherit the caller's. When the object goes, a SIGPIPE that such a
// write left pending on the thread is discarded and the thread's mask is
// put back; where the thread had SIGPIPE blocked already, nothing is
// discarded and the mask stays as it was. Lives on one thread; nests.

#include <signal.h>

namespace tw {

class PipeSignalBlock {
public:
    PipeSignalBlock();
    ~PipeSignalBlock();
    PipeSignalBlock(const PipeSignalBlock&) = delete;
    PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_previous;
};

} // namespace tw

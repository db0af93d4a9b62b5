/*
 * Blocks SIGPIPE, then on destruction takes a pending one before restoring the mask; the other
 * order would deliver it.
 */
#include "platform/posix/PipeSignalBlock.h"

#include <pthread.h>
#include <time.h>

namespace tw {

PipeSignalBlock::PipeSignalBlock()
{
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
}

PipeSignalBlock::~PipeSignalBlock()
{
    sigset_t pending;
    if (!sigismember(&m_previous, SIGPIPE) && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
        // A zero timeout makes this a poll that never waits.
        const timespec none { 0, 0 };
        sigtimedwait(&m_pipe, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

} // namespace tw

/*
 * Makes a FIFO and finds out whether a piece of code opens it, using short-lived writers to
 * release a reader that would otherwise wait for ever.
 */
#include "testing/WriterlessFifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

namespace tw::testsupport {

WriterlessFifo::WriterlessFifo(std::string path)
    : m_path(std::move(path))
    , m_made(::mkfifo(m_path.c_str(), 0600) == 0)
{
}

bool WriterlessFifo::ReturnsUnaided(const std::function<void()>& read, std::chrono::milliseconds limit) const
{
    std::packaged_task<void()> task(read);
    std::future<void> done = task.get_future();
    std::thread reader(std::move(task));
    // Settled before the first writer opens the FIFO, so a read that had to be released counts as
    // not unaided.
    const bool unaided = done.wait_for(limit) == std::future_status::ready;
    // A writer's open succeeds only while a reader has the FIFO open or
    // waits in its open; closed at once, it leaves that reader at the end.
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        // With O_NONBLOCK the open fails at once when there is no reader, so this loop never hangs
        // itself.
        const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    reader.join();
    // Rethrows here what `read` threw on its own thread.
    done.get();
    return unaided;
}

bool WriterlessFifo::NeverOpenedBy(const std::function<void()>& read) const
{
    std::atomic<bool> returned { false };
    std::atomic<bool> opened { false };
    std::thread writers([&] {
        while (!returned) {
            const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                // Success proves that a reader had the FIFO open or was waiting to open it.
                opened = true;
                ::close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    read();
    returned = true;
    writers.join();
    return !opened;
}

} // namespace tw::testsupport

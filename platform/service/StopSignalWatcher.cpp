#include "platform/service/StopSignalWatcher.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <system_error>
#include <utility>

namespace tw::service {
namespace {

constexpr int kWatched[] = { SIGTERM, SIGINT, SIGHUP };
constexpr std::size_t kWatchedCount = std::size(kWatched);

// The write end the handler uses; -1 while no watcher exists.
std::atomic<int> g_signalPipe { -1 };
int g_readEnd = -1;
struct sigaction g_previous[kWatchedCount];

// A hang-up its starter ignored (nohup) is left ignored: the run was asked
// to outlive its terminal.
bool leftAlone(int signalNumber, const struct sigaction& previous)
{
    return signalNumber == SIGHUP && previous.sa_handler == SIG_IGN;
}

Status refused(int error)
{
    return Status::error("Cannot watch for stop signals: " + std::string(std::strerror(error)), error);
}

extern "C" void onStopSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = g_signalPipe.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

StopSignalWatcher::StopSignalWatcher(std::function<void(int)> onSignal)
    : m_onSignal(std::move(onSignal))
{
    if (g_signalPipe.load() >= 0) {
        m_status = Status::error("Cannot watch for stop signals: another watcher is active", EBUSY);
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_status = refused(errno);
        return;
    }
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    m_stopFd.reset(::eventfd(0, EFD_CLOEXEC));
    if (!m_stopFd.isValid()) {
        m_status = refused(errno);
        return;
    }
    // The thread comes before the handlers: one the system refuses leaves
    // the process as it was.
    g_readEnd = readEnd.get();
    try {
        m_thread = std::thread([this] { watch(); });
    } catch (const std::system_error& error) {
        g_readEnd = -1;
        m_status = refused(error.code().value());
        return;
    }
    readEnd.release();
    g_signalPipe.store(writeEnd.release());
    struct sigaction action { };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t watched;
    sigemptyset(&watched);
    for (std::size_t i = 0; i < kWatchedCount; ++i) {
        ::sigaction(kWatched[i], nullptr, &g_previous[i]);
        if (!leftAlone(kWatched[i], g_previous[i]))
            ::sigaction(kWatched[i], &action, nullptr);
        sigaddset(&watched, kWatched[i]);
    }
    // A mask the starter handed on would keep the stop signals from ever
    // arriving; one that came while they were blocked arrives now.
    ::pthread_sigmask(SIG_UNBLOCK, &watched, &m_previousMask);
}

StopSignalWatcher::~StopSignalWatcher()
{
    if (!m_thread.joinable())
        return;
    ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    for (std::size_t i = 0; i < kWatchedCount; ++i)
        ::sigaction(kWatched[i], &g_previous[i], nullptr);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_stopFd.get(), &one, sizeof one);
    m_thread.join();
    UniqueFd writeEnd(g_signalPipe.exchange(-1));
    const UniqueFd readEnd(std::exchange(g_readEnd, -1));
    // The write end first: a handler still running would raise SIGPIPE
    // writing into a pipe whose read end is gone.
    writeEnd.reset();
}

void StopSignalWatcher::watch()
{
    pollfd fds[2] = { { g_readEnd, POLLIN, 0 }, { m_stopFd.get(), POLLIN, 0 } };
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        unsigned char byte = 0;
        while (::read(g_readEnd, &byte, 1) == 1)
            m_onSignal(byte);
    }
}

} // namespace tw::service

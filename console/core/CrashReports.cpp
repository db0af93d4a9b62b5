#include "console/core/CrashReports.h"

#include "platform/posix/SignalStack.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace tw {
namespace {

constexpr std::size_t kMaxPath = 4096;
constexpr std::size_t kMaxHeader = 4096;
constexpr int kMaxFrames = 64;
constexpr std::array kSignals { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

// The numbered names a report may take, " (2)" to " (99)".
constexpr unsigned kMaxReportNumber = 99;
constexpr std::size_t kNumberTailBytes = sizeof " (99).txt";

// Written once by InstallCrashReports before any handler is set; the
// handler only reads it.
struct CrashRecord {
    char base[kMaxPath]; // the path without ".txt"
    std::size_t baseLength;
    char header[kMaxHeader];
    std::size_t headerLength;
};
CrashRecord g_crash;

void writeText(int fd, const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= std::size_t(written);
    }
}

void writeNumber(int fd, int number)
{
    char digits[16];
    std::size_t at = sizeof digits;
    unsigned value = number < 0 ? 0u : unsigned(number);
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value != 0 && at > 0);
    writeText(fd, digits + at, sizeof digits - at);
}

// Writes the name of report `number` after the base in `path`: "<base>.txt"
// for 1, else "<base> (<number>).txt". Async-signal-safe.
void nameReport(char* path, unsigned number)
{
    char* end = path + g_crash.baseLength;
    if (number > 1) {
        *end++ = ' ';
        *end++ = '(';
        if (number >= 10)
            *end++ = char('0' + number / 10);
        *end++ = char('0' + number % 10);
        *end++ = ')';
    }
    std::memcpy(end, ".txt", sizeof ".txt");
}

bool modifiedBefore(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// A new report file: "<base>.txt", else "<base> (2).txt", "<base> (3).txt"
// and so on. The process number in the base is reused after a restart (a
// console in a container is often the same process every time), and an
// earlier run's report is not written over while a name is free. Once all
// are taken, the least recently written of this user's reports makes room,
// so the newest crash is the one told. Async-signal-safe.
int createReport()
{
    char path[kMaxPath + kNumberTailBytes];
    std::memcpy(path, g_crash.base, g_crash.baseLength);
    unsigned oldest = 0;
    struct timespec oldestTime { };
    for (unsigned number = 1; number <= kMaxReportNumber; ++number) {
        nameReport(path, number);
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        struct stat facts { };
        if (::lstat(path, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_uid == ::geteuid()
            && (oldest == 0 || modifiedBefore(facts.st_mtim, oldestTime))) {
            oldest = number;
            oldestTime = facts.st_mtim;
        }
    }
    if (oldest == 0)
        return -1;
    nameReport(path, oldest);
    const int fd = ::open(path, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::fchmod(fd, 0600);
    return fd;
}

void onFatalSignal(int signal)
{
    const int fd = createReport();
    if (fd >= 0) {
        writeText(fd, g_crash.header, g_crash.headerLength);
        writeText(fd, "Signal ", 7);
        writeNumber(fd, signal);
        writeText(fd, "\nBacktrace:\n", 12);
        void* frames[kMaxFrames];
        ::backtrace_symbols_fd(frames, ::backtrace(frames, kMaxFrames), fd);
        ::close(fd);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

bool InstallCrashReports(const std::string& folder, const std::string& header)
{
    const std::string base = folder + "/Crash Report " + std::to_string(::getpid());
    if (base.size() >= kMaxPath || header.size() >= kMaxHeader)
        return false;
    std::memcpy(g_crash.base, base.data(), base.size());
    g_crash.baseLength = base.size();
    std::memcpy(g_crash.header, header.data(), header.size());
    g_crash.headerLength = header.size();
    // The first backtrace loads the unwinder, which a handler must not do.
    void* frame = nullptr;
    ::backtrace(&frame, 1);

    if (!ensureSignalStack())
        return false;
    struct sigaction action { };
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    return true;
}

} // namespace tw

// Preloaded into a program under test (LD_PRELOAD), this library moves the
// program's wall clock: CLOCK_REALTIME, time() and gettimeofday() answer the
// machine's time plus the seconds written in the file that
// TW_STEPPED_CLOCK_FILE names, read again on every call, so the test steps
// the clock of the running program by rewriting that file. The monotonic
// clocks pass through unchanged, and the machine's clock is never touched.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace stepped_clock_preload {

using ClockGetTime = int (*)(clockid_t, timespec*);

ClockGetTime realClockGetTime()
{
    static const auto real = reinterpret_cast<ClockGetTime>(::dlsym(RTLD_NEXT, "clock_gettime"));
    return real;
}

// The step in seconds; 0 while the file is missing or unreadable.
long long stepSeconds()
{
    const char* path = std::getenv("TW_STEPPED_CLOCK_FILE");
    if (path == nullptr)
        return 0;
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[32] = {};
    const ssize_t length = ::read(file, text, sizeof text - 1);
    ::close(file);
    return length > 0 ? std::strtoll(text, nullptr, 10) : 0;
}

bool isWallClock(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

} // namespace stepped_clock_preload

extern "C" int clock_gettime(clockid_t clock, timespec* now) noexcept
{
    using namespace stepped_clock_preload;
    const int result = realClockGetTime()(clock, now);
    if (result == 0 && isWallClock(clock))
        now->tv_sec += static_cast<time_t>(stepSeconds());
    return result;
}

extern "C" time_t time(time_t* out) noexcept
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out != nullptr)
        *out = now.tv_sec;
    return now.tv_sec;
}

extern "C" int gettimeofday(timeval* out, void* zone) noexcept
{
    timespec now {};
    const int result = clock_gettime(CLOCK_REALTIME, &now);
    out->tv_sec = now.tv_sec;
    out->tv_usec = static_cast<suseconds_t>(now.tv_nsec / 1000);
    if (zone != nullptr) {
        auto* fields = static_cast<struct timezone*>(zone);
        fields->tz_minuteswest = 0;
        fields->tz_dsttime = 0;
    }
    return result;
}

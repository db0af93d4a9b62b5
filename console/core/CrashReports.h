#pragma once
// Crash reports: when the console dies of a fatal signal (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT) it writes a text file of mode 0600,
// "<folder>/Crash Report <pid>.txt", holding the given header lines (the
// program and its versions), the signal and a backtrace of the crashing
// thread; no memory contents, and nothing is sent anywhere. The signal then
// takes its default course. A report of an earlier process with the same
// number stays: the new one is "Crash Report <pid> (2).txt", " (3)" and so
// on up to " (99)", the first name that is free. When all 99 names are
// taken, the new report replaces the one of them written longest ago (a
// regular file of this user's; the others are left alone), so at most 99
// reports of one number are kept and the newest crash is always among them.
//
// The handler can reach nothing but what Install prepared: the file's path
// and the header live in one process-wide record written once, before the
// handlers are set, and only read by them.

#include <string>

namespace tw {

// Prepares the report and sets the handlers, which run on the thread's
// alternate signal stack so that a stack overflow is reported too. The
// calling thread gets one here; every other thread needs its own
// (ensureSignalStack in platform/posix/SignalStack.h, which the console's
// thread starters call). False when the path or header is too long or a
// handler or the stack cannot be set.
bool InstallCrashReports(const std::string& folder, const std::string& header);

} // namespace tw

#pragma once
// The runner that a dated crontab line starts for a job that runs once.

#include <cstdint>

#include "base/Result.h"
#include "platform/scheduler/JobTable.h"

namespace tw::scheduler {

// Starts the command of the job `id` of `table`, which must run once,
// through /bin/sh with the caller's standard output and error, removes the
// job (its table entry and crontab line), then waits for the command. The
// command's exit status (128 + the signal when a signal ended it), or an
// error when no job that runs once has the id or the table cannot be
// changed; a command that started runs to its end either way.
// Cron has no year: a dated line missed on its day (the computer was off)
// fires on that date a year later. A job whose day has passed by `now` is
// removed without running, and the answer is an error naming its day.
Result<int> RunJobOnce(const JobTable& table, std::uint32_t id, std::time_t now);

} // namespace tw::scheduler

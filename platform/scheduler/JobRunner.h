#pragma once
// The runner that a dated crontab line starts for a job that runs once.

#include <cstdint>

#include "base/Result.h"
#include "platform/scheduler/JobTable.h"

namespace tw::scheduler {

// Takes the job `id` of `table`, which must run once, from the table (its
// entry and crontab line; JobTable::TakeOnce), then starts its command
// through /bin/sh with the caller's standard output and error and waits for
// it. The command's exit status (128 + the signal when a signal ended it),
// or an error when no job that runs once has the id (another runner took
// it) or the table cannot be changed, and then nothing runs.
// Cron has no year: a dated line missed on its day (the computer was off)
// fires on that date a year later. A job whose day has passed by `now` is
// removed without running, and the answer is an error naming its day.
Result<int> RunJobOnce(const JobTable& table, std::uint32_t id, std::time_t now);

} // namespace tw::scheduler

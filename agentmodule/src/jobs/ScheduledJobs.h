#pragma once
// The scheduled jobs of the domain's systems, over the scheduler's job
// table (platform/scheduler). The domain's system list is this computer; a
// computer or server text that is neither empty nor this computer's name
// fails with ERROR_BAD_NETPATH. Numeric texts are read as atol reads them.
// Day names and AM/PM are the C locale's. Use under the module lock.

#include <string>
#include <vector>

#include "agentmodule/src/core/Values.h"
#include "platform/scheduler/JobTable.h"

namespace tw::quenra::jobs {

// The job table of the environment, whose jobs that run once start the
// TarnwellJobRunner installed with this module (under the prefix of the
// module's own folder) unless TARNWELL_SCHEDULER_RUNNER names another.
tw::scheduler::JobTable ModuleJobTable();

struct JobListing {
    Records jobs; // under the job id ("%u")
    std::vector<std::string> systems;
    std::string error;
};

// The record of one job: DaysOfMonth, DaysOfWeek, JobTime, Command, Flags, Server.
Record JobRecord(const tw::scheduler::ScheduledJob& job, const std::string& server);

// The jobs of this computer; with `all` not 0, named by the system's name
// (which `systems` lists), else with an empty Server. A table that cannot
// be read gives no jobs and its error text ("NetScheduleJobEnum()").
JobListing AllScheduledJobs(
    const tw::scheduler::JobTable& table, const std::string& all, const std::string& computerName);

struct JobArguments {
    std::string server;
    std::string command;
    std::string time;
    std::string weekdays;
    std::string monthdays;
    std::string interactive;
    std::string periodically;
};

// `error` receives "Created job id %u" or the error text ("NetScheduleJobAdd()").
bool AddJob(const tw::scheduler::JobTable& table, const JobArguments& arguments, const std::string& computerName,
    std::string& error);

// `error` receives the error text ("NetScheduleJobDel()") of a failure.
bool DeleteJob(const tw::scheduler::JobTable& table, const std::string& computer, const std::string& id,
    const std::string& computerName, std::string& error);

} // namespace tw::quenra::jobs

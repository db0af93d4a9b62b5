/*
 * Offers the job store's operations as C functions that hand back lists of text and return 1 or 0.
 * Each operation runs inside guarded(), which turns memory running out into an ordinary failure.
 * The work opens a JobStore on the default root, gathers failed steps in an Errors object and
 * stores that list through the caller's pointer just before returning. Enumeration flattens the
 * jobs into two parallel lists, where an entry of the names belongs to the entry at the same place
 * in the values.
 */
#include "agentlibs/taskscheduler/QuenraTaskScheduler.h"

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "agentlibs/common/MemoryFailure.h"
#include "agentlibs/common/ResultList.h"
#include "common/net/LastError.h"
#include "platform/taskscheduler/JobStore.h"
#include "platform/winerror/WinErrorCodes.h"

namespace {

using tw::tasks::JobStore;

std::string codeText(std::uint32_t code)
{
    return tw::text::CLastError(code).GetText();
}

class Errors {
public:
    // Only the status's code reaches the caller, as the system's text for it; the message the
    // status carries is dropped. The cast keeps the bits of a negative code, so -1 is looked up as
    // 4294967295.
    void Add(const std::string& step, const tw::Status& status)
    {
        m_entries.push_back(step + ": " + codeText(static_cast<std::uint32_t>(status.code())));
    }
    // Without failures this still stores a list, one with no entries. It overwrites the pointer
    // without releasing what it held.
    void Store(char** errors) const
    {
        if (errors != nullptr)
            *errors = tw::agentlibs::BuildResultList(m_entries, tw::agentlibs::kMarkedList);
    }

private:
    std::vector<std::string> m_entries;
};

std::string statusText(std::uint32_t status)
{
    switch (status) {
    case tw::tasks::kStatusReady:
        return "Ready";
    case tw::tasks::kStatusRunning:
        return "Running";
    case tw::tasks::kStatusNotScheduled:
        return "Not scheduled";
    // Other values are treated as system codes and shown with their text.
    default:
        return codeText(status);
    }
}

std::string priorityText(int priority)
{
    switch (priority) {
    case 32:
        return "Normal";
    case 64:
        return "Idle";
    case 128:
        return "High";
    case 256:
        return "Realtime";
    default:
        return "Unknown (" + std::to_string(priority) + ")";
    }
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string text;
    // The space depends on the text so far, not on the position: "a", "b c" gives "a b c", while
    // an empty first part adds no leading space. The result no longer shows where one part ended.
    for (const std::string& part : texts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// The job's record, appended to the two lists.
void addRecord(const JobStore& store, const tw::tasks::Job& job, std::vector<std::string>& names,
    std::vector<std::string>& values, Errors& errors)
{
    // Appending to both lists in one place keeps them the same length, which pairing by position
    // relies on.
    const auto add = [&](const char* name, std::string value) {
        names.emplace_back(name);
        values.push_back(std::move(value));
    };
    add("task", job.name);
    // A status that cannot be read costs the job only its "status" pair: the error is noted and
    // the record goes on. Readers must therefore find values by name, not by a fixed offset.
    if (const auto status = store.JobStatus(job.name))
        add("status", statusText(*status));
    else
        errors.Add("Failed to get status", status.status());
    const auto exitCode = store.ExitCode(job.name);
    // A failed query puts its error text in as the value, so this pair is present either way and
    // the errors list stays untouched.
    add("exit_code", codeText(exitCode ? *exitCode : static_cast<std::uint32_t>(exitCode.status().code())));
    add("app_name", job.appName);
    add("params", joined(job.params));
    add("work_dir", job.workDir);
    add("comment", job.comment);
    add("creator", job.creator);
    add("account", job.account);
    add("priority", priorityText(job.priority));
    add("max_run_time", std::to_string(job.maxRunTime));
    for (const std::string& trigger : job.triggers)
        add("trigger", trigger);
    // Records vary in length, with one "trigger" pair per trigger, so an empty pair closes each of
    // them.
    add("", "");
}

// Runs an export's work. Where memory runs out in it, the export fails:
// `lists` are empty and the errors list names `step` with the system's text
// for memory running out (or is empty, when not even that fits).
template <typename Work>
int guarded(const char* step, std::initializer_list<char**> lists, char** errors, Work&& work) noexcept
{
    using namespace tw::agentlibs;
    // guarded() is noexcept: an exception that CatchMemoryFailure lets through ends the process
    // instead of unwinding into the C caller.
    return CatchMemoryFailure(std::forward<Work>(work), [&] {
        for (char** list : lists)
            if (list != nullptr)
                *list = BuildResultList({}, kMarkedList);
        if (errors != nullptr)
            *errors = CatchMemoryFailure(
                [&] {
                    Errors found;
                    found.Add(step,
                        tw::Status::error(kOutOfMemoryText, static_cast<int>(tw::winerror::ERROR_NOT_ENOUGH_MEMORY)));
                    char* list = nullptr;
                    found.Store(&list);
                    return list;
                },
                [] { return BuildResultList({}, kMarkedList); });
        return 0;
    });
}

// Runs or ends a job: the job is read first, as the scheduler activates it.
int startOrEnd(
    const char* task, char** errors, tw::Status (JobStore::*operation)(const std::string&) const, const char* step)
{
    const JobStore store(JobStore::DefaultRoot());
    Errors found;
    const std::string name = task != nullptr ? task : "";
    int result = 0;
    // The job read here serves only as a check, since the operation gets the name again. When the
    // read fails, the operation is not called and the error names the Activate step.
    if (const auto job = store.Read(name); !job)
        found.Add("Failed calling ITaskScheduler::Activate", job.status());
    else if (const tw::Status done = (store.*operation)(name); !done)
        found.Add(step, done);
    else
        result = 1;
    found.Store(errors);
    return result;
}

// Every job's record; see TaskSchedulerEnumerate.
int enumerate(char** names, char** values, char** errors)
{
    const JobStore store(JobStore::DefaultRoot());
    std::vector<std::string> nameList;
    std::vector<std::string> valueList;
    Errors found;
    // Turns false when the names or a job cannot be read; a missing status alone leaves it true.
    bool read = true;
    if (const auto jobs = store.Names(); !jobs) {
        found.Add("Failed to get enumerator", jobs.status());
        read = false;
    } else {
        for (const std::string& name : *jobs) {
            const auto job = store.Read(name);
            if (!job) {
                found.Add("Activate Failed", job.status());
                read = false;
                // The first unreadable job ends the loop, but earlier records are kept. With jobs
                // A, B and C where B fails, the caller gets A's record, one "Activate Failed"
                // entry and 0; C is not tried.
                break;
            }
            addRecord(store, *job, nameList, valueList, found);
        }
    }
    if (names != nullptr)
        *names = tw::agentlibs::BuildResultList(nameList, tw::agentlibs::kMarkedList);
    if (values != nullptr)
        *values = tw::agentlibs::BuildResultList(valueList, tw::agentlibs::kMarkedList);
    found.Store(errors);
    return read ? 1 : 0;
}

} // namespace

extern "C" {

int TaskSchedulerEnumerate(char** names, char** values, char** errors)
{
    return guarded("Activate Failed", { names, values }, errors, [&] { return enumerate(names, values, errors); });
}

int TaskSchedulerDelete(const char* task, char** errors)
{
    return guarded("Failed calling ITaskScheduler::Delete", {}, errors, [&] {
        const JobStore store(JobStore::DefaultRoot());
        Errors found;
        // Unlike running or ending a job, deleting does not read it first, so a failure is
        // reported under the Delete step.
        const tw::Status done = store.Delete(task != nullptr ? task : "");
        if (!done)
            found.Add("Failed calling ITaskScheduler::Delete", done);
        found.Store(errors);
        return done ? 1 : 0;
    });
}

int TaskSchedulerRun(const char* task, char** errors)
{
    // guarded() takes a single step name, so memory running out is reported under Activate even
    // when it happens later in the work.
    return guarded("Failed calling ITaskScheduler::Activate", {}, errors,
        [&] { return startOrEnd(task, errors, &JobStore::Run, "Failed calling ITask::Run"); });
}

int TaskSchedulerTerminate(const char* task, char** errors)
{
    return guarded("Failed calling ITaskScheduler::Activate", {}, errors,
        [&] { return startOrEnd(task, errors, &JobStore::Terminate, "Failed calling ITask::Terminate"); });
}

void TaskSchedulerFreeString(char* list)
{
    std::free(list);
}

} // extern "C"

/*
 * QUENRA_TaskScheduler: lists, deletes, starts and ends the jobs of the
 * project's own job store (the folder TARNWELL_TASKS_ROOT, or
 * /var/lib/tarnwell/tasks). Texts are 8-bit (UTF-8); a job name is a plain
 * file name of at most 511 bytes.
 *
 * Lists are allocated by the library and released with
 * TaskSchedulerFreeString: entries each followed by the byte 0xFF, the list
 * by two NULs (an empty list is two NULs); entries may be empty. Every
 * export sets its errors list ("<step>: <system text>" entries, empty when
 * nothing failed).
 *
 * Threads: calls are independent; a run's exit code is collected by the
 * process that started it.
 */
#ifndef QUENRA_TASKSCHEDULER_QUENRATASKSCHEDULER_H
#define QUENRA_TASKSCHEDULER_QUENRATASKSCHEDULER_H

#if defined(QUENRA_TASKSCHEDULER_BUILDING)
#define QUENRA_TASKSCHEDULER_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_TASKSCHEDULER_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Every job as a record of parallel names and values: task, status,
 * exit_code, app_name, params, work_dir, comment, creator, account,
 * priority, max_run_time, one trigger per trigger, then an empty name and an
 * empty value. 1 when the store could be read. */
QUENRA_TASKSCHEDULER_EXPORT int TaskSchedulerEnumerate(char** names, char** values, char** errors);
/* 1 when the job was deleted; a job that runs is not (end it first). */
QUENRA_TASKSCHEDULER_EXPORT int TaskSchedulerDelete(const char* task, char** errors);
/* 1 when the job's program was started. */
QUENRA_TASKSCHEDULER_EXPORT int TaskSchedulerRun(const char* task, char** errors);
/* 1 when the running job's process group was told to end. */
QUENRA_TASKSCHEDULER_EXPORT int TaskSchedulerTerminate(const char* task, char** errors);
/* Releases a list the library returned; NULL is ignored. */
QUENRA_TASKSCHEDULER_EXPORT void TaskSchedulerFreeString(char* list);

#ifdef __cplusplus
}
#endif

#endif

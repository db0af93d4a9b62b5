#pragma once
// A print server spoken to over IPP (libcups): the local scheduler (the
// server libcups is configured for: CUPS_SERVER, client.conf, the local
// socket) or a server named "host" or "host:port". Each call opens its own
// connection, so an object may be used from any thread.
//
// Failures carry Windows error codes: ERROR_INVALID_PRINTER_NAME for a
// printer name holding "/", "#", "\", a blank or a control character and,
// from the server, for a printer it does not know; ERROR_ACCESS_DENIED when
// the server refuses the account; ERROR_INVALID_PARAMETER for a job it does
// not know (the job's printer is not checked: the server finds jobs by id)
// or an operation the job's state does not allow; ERROR_BAD_NETPATH
// when the server cannot be reached; ERROR_GEN_FAILURE otherwise. The
// message holds the server's own text.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"

namespace tw::printers {

enum class PrinterState { Idle = 3, Processing = 4, Stopped = 5 };

struct PrinterInfo {
    std::string name;
    std::string info; // the printer's comment
    std::string location;
    std::string deviceUri;
    std::string makeAndModel;
    std::string documentFormat; // the default document format
    PrinterState state = PrinterState::Idle;
    std::vector<std::string> stateReasons; // "none" left out
    std::uint32_t type = 0; // the CUPS printer-type bits
    bool shared = false;
    bool isDefault = false;
    std::int32_t queuedJobs = 0;
    std::int32_t pagesPerMinute = 0;
    std::int32_t defaultJobPriority = 0;
};

enum class JobState { Pending = 3, Held = 4, Processing = 5, Stopped = 6, Canceled = 7, Aborted = 8, Completed = 9 };

struct JobInfo {
    std::int32_t id = 0;
    std::string printer; // the queue's name, read from the job's printer URI
    std::string name;
    std::string user;
    std::string host;
    std::string stateMessage; // the printer's message about the job, if any
    JobState state = JobState::Pending;
    std::int32_t priority = 0;
    std::int32_t kilobytes = 0;
    std::int32_t impressions = 0; // 0 when unknown
    std::int32_t impressionsCompleted = 0;
    std::int64_t created = 0; // seconds since 1970; 0 when unknown
    std::int64_t processingStarted = 0;
    std::int64_t completed = 0;
};

enum class JobCommand { Hold, Release, Cancel, Restart };
enum class PrinterCommand { CancelCurrentJob, Delete, Pause, Resume, PurgeJobs };

class PrintServer {
public:
    // `server` empty: the local scheduler.
    explicit PrintServer(std::string server);

    const std::string& Server() const { return m_server; }

    Result<std::vector<PrinterInfo>> Printers() const;
    // The jobs not yet completed, in queue order.
    Result<std::vector<JobInfo>> Jobs(const std::string& printer) const;
    // A job of another queue is ERROR_INVALID_PARAMETER, as one that is not.
    Status Job(const std::string& printer, std::int32_t jobId, JobCommand command) const;
    Status Printer(const std::string& printer, PrinterCommand command) const;

private:
    std::string m_server;
};

// Ok for a name that can name a queue, else ERROR_INVALID_PRINTER_NAME.
Status CheckPrinterName(const std::string& name);

} // namespace tw::printers

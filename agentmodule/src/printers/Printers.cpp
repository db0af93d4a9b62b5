/*
 * Translates between a print server's view of printers and jobs and the texts and option words a
 * caller works with. For the listings, states and reasons become bit masks, the masks become words
 * through the tables below, and the results go into records keyed by a running number. For the
 * commands, the first table word found in the caller's option selects what is sent to the server.
 * Nothing is kept between calls, and a printer list that cannot be read counts as empty.
 */
#include "agentmodule/src/printers/Printers.h"

#include <optional>

#include "agentmodule/src/core/BitWords.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/TimeText.h"
#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::printers {
namespace {

using tw::printers::JobInfo;
using tw::printers::JobState;
using tw::printers::PrinterInfo;
using tw::printers::PrinterState;

constexpr std::size_t kMaxWordsText = 511;
constexpr std::size_t kMaxJobWordsText = 255;
// The remote bit of the CUPS printer type; PrinterAttributeText turns it into "Network".
constexpr std::uint32_t kCupsRemote = 0x2;
// The bits are those of Windows' PRINTER_ATTRIBUTE_ values. PrinterAttributeText sets them as
// plain numbers, so a bit changed here has to change there too.
constexpr BitWord kAttributeWords[] = {
    { 0x1, "Queued" },
    { 0x2, "Direct" },
    { 0x4, "Default" },
    { 0x8, "Shared" },
    { 0x10, "Network" },
    { 0x20, "Hidden" },
    { 0x40, "Local" },
    { 0x80, "Enable devq" },
    { 0x100, "Keep printed jobs" },
    { 0x200, "Do complete first" },
    { 0x400, "Work offline" },
    { 0x800, "Enable BiDi" },
    { 0x1000, "RAW only" },
};

// The bits are those of Windows' PRINTER_STATUS_ values, sorted by word and not by bit. reasonBit
// and PrinterStatusText set the same bits as plain numbers and must agree with this table.
constexpr BitWord kStatusWords[] = {
    { 0x200, "Busy" },
    { 0x400000, "Door open" },
    { 0x2, "Error" },
    { 0x8000, "Initializing" },
    { 0x100, "I/O active" },
    { 0x20, "Manual feed" },
    { 0x40000, "No toner" },
    { 0x1000, "Not available" },
    { 0x80, "Offline" },
    { 0x200000, "Out of memory" },
    { 0x800, "Output bin full" },
    { 0x80000, "Page punt" },
    { 0x8, "Paper jam" },
    { 0x10, "Paper out" },
    { 0x40, "Paper problem" },
    { 0x1, "Paused" },
    { 0x4, "Pending deletion" },
    { 0x1000000, "Power save" },
    { 0x400, "Printing" },
    { 0x4000, "Processing" },
    { 0x800000, "Server unknown" },
    { 0x20000, "Toner low" },
    { 0x100000, "User intervention" },
    { 0x2000, "Waiting" },
    { 0x10000, "Warming up" },
};

// Job bits are a separate set from the printer's: 0x10 is "Printing" here but "Paper out" in
// kStatusWords, so a mask must be joined with its own table.
constexpr BitWord kJobWords[] = {
    { 0x1, "Paused" },
    { 0x2, "Error" },
    { 0x4, "Deleting" },
    { 0x8, "Spooling" },
    { 0x10, "Printing" },
    { 0x20, "Offline" },
    { 0x40, "Paper out" },
    { 0x80, "Printed" },
    { 0x100, "Deleted" },
    { 0x200, "Blocked devq" },
    { 0x400, "User intervention" },
    { 0x800, "Restart" },
};

// The status bit of a printer-state reason (without its "-report",
// "-warning" or "-error" ending).
std::uint32_t reasonBit(std::string_view reason)
{
    // The names are matched whole, and several may share a bit: "media-empty" and "media-needed"
    // both give 0x10, "Paper out".
    static constexpr std::pair<std::string_view, std::uint32_t> kReasons[] = {
        { "media-empty", 0x10 },
        { "media-needed", 0x10 },
        { "media-jam", 0x8 },
        { "toner-low", 0x20000 },
        { "marker-supply-low", 0x20000 },
        { "toner-empty", 0x40000 },
        { "marker-supply-empty", 0x40000 },
        { "door-open", 0x400000 },
        { "cover-open", 0x400000 },
        { "offline", 0x80 },
        { "output-area-full", 0x800 },
        { "paused", 0x1 },
        { "shutdown", 0x1000 },
        { "spool-area-full", 0x200000 },
    };
    // Shortens only the local view, so the caller can still test its own string for "-error".
    // "toner-low-warning" becomes "toner-low" and gives 0x20000.
    for (const std::string_view ending : { "-report", "-warning", "-error" }) {
        if (reason.ends_with(ending)) {
            reason.remove_suffix(ending.size());
            break;
        }
    }
    for (const auto& [name, bit] : kReasons) {
        if (reason == name)
            return bit;
    }
    // A reason not in the list adds no word of its own.
    return 0;
}

// A job has one state and so at most one bit; a pending job has none. Without a default label,
// compilers can warn when JobState gains a value that is not handled here.
std::uint32_t jobBits(JobState state)
{
    switch (state) {
    case JobState::Held:
        return 0x1;
    case JobState::Processing:
        return 0x10;
    case JobState::Stopped:
    case JobState::Aborted:
        return 0x2;
    case JobState::Canceled:
        return 0x100;
    case JobState::Completed:
        return 0x80;
    case JobState::Pending:
        break;
    }
    return 0;
}

// A finished job is measured up to its completion, a running one up to now: started at 1000 and
// completed at 1090 gives 90, still running at 1030 gives 30. A job that has not started, or whose
// end lies before its start, gives 0 rather than a negative time.
std::int64_t printingSeconds(const JobInfo& job, std::int64_t now)
{
    if (job.processingStarted <= 0)
        return 0;
    const std::int64_t end = job.completed > 0 ? job.completed : now;
    return end > job.processingStarted ? end - job.processingStarted : 0;
}

// The server's printers; none when their list cannot be read.
std::vector<PrinterInfo> printersOf(const tw::printers::PrintServer& server)
{
    auto printers = server.Printers();
    return printers ? std::move(*printers) : std::vector<PrinterInfo> {};
}

// These three codes say that the printer could not be reached at all, so the message names
// OpenPrinter() whatever action was asked for; with other codes it names the action.
std::string openOrAction(const Status& status, std::string_view action)
{
    const int code = status.code();
    const bool opening = code == int(tw::winerror::ERROR_INVALID_PRINTER_NAME)
        || code == int(tw::winerror::ERROR_ACCESS_DENIED) || code == int(tw::winerror::ERROR_BAD_NETPATH);
    // A code of zero or below has no Windows error text, and the cast would turn -1 into
    // 4294967295, so ERROR_GEN_FAILURE takes its place.
    return FormatErrorText(code > 0 ? std::uint32_t(code) : tw::winerror::ERROR_GEN_FAILURE,
        opening ? std::string_view("OpenPrinter()") : action)
        .text;
}

} // namespace

std::string PrinterStatusText(const PrinterInfo& printer)
{
    std::uint32_t bits = 0;
    if (printer.state == PrinterState::Stopped)
        bits |= 0x1;
    if (printer.state == PrinterState::Processing)
        bits |= 0x400;
    // Reasons add to the state's bit: a stopped printer with "media-jam-error" gives 0x1 | 0x8 |
    // 0x2, that is Paused, Paper jam and Error. An "-error" ending sets the error bit even when
    // reasonBit does not know the reason.
    for (const std::string& reason : printer.stateReasons) {
        bits |= reasonBit(reason);
        if (reason.ends_with("-error"))
            bits |= 0x2;
    }
    if (bits == 0)
        return "Ready/Idle";
    return tw::text::CutAtCharacter(JoinBitWords(bits, kStatusWords), kMaxWordsText);
}

std::string PrinterAttributeText(const PrinterInfo& printer)
{
    // Every printer counts as queued, and exactly one of Network and Local is added: a shared
    // local default printer gives 0x1 | 0x4 | 0x8 | 0x40 = 0x4D.
    std::uint32_t bits = 0x1;
    if (printer.isDefault)
        bits |= 0x4;
    if (printer.shared)
        bits |= 0x8;
    bits |= (printer.type & kCupsRemote) != 0 ? 0x10 : 0x40;
    return tw::text::CutAtCharacter(JoinBitWords(bits, kAttributeWords), kMaxWordsText);
}

std::string JobStatusText(const JobInfo& job)
{
    // The server's own message takes precedence over the words derived from the state.
    if (!job.stateMessage.empty())
        return job.stateMessage;
    return tw::text::CutAtCharacter(JoinBitWords(jobBits(job.state), kJobWords), kMaxJobWordsText);
}

Records GetAllPrinters(const tw::printers::PrintServer& server, const std::string& serverName)
{
    Records records;
    for (const PrinterInfo& printer : printersOf(server)) {
        // The size before the insertion is the key, so the records are named "0", "1" and so on.
        // Fields with no counterpart in PrinterInfo are still stored, as empty text or 0, so each
        // record has the same keys.
        records.push_back({ std::to_string(records.size()),
            {
                { "server_name", serverName },
                { "printer_name", printer.name },
                { "share_name", printer.shared ? printer.name : std::string() },
                { "port_name", printer.deviceUri },
                { "driver_name", printer.makeAndModel },
                { "comment", printer.info },
                { "location", printer.location },
                { "sep_file", std::string() },
                { "print_processor", std::string() },
                { "data_type", printer.documentFormat },
                { "parameters", std::string() },
                { "attributes", PrinterAttributeText(printer) },
                { "priority", std::int64_t(0) },
                { "default_priority", std::int64_t(printer.defaultJobPriority) },
                { "start_time", std::string() },
                { "until_time", std::string() },
                { "status", PrinterStatusText(printer) },
                { "jobs", std::int64_t(printer.queuedJobs) },
                { "average_ppm", std::int64_t(printer.pagesPerMinute) },
            } });
    }
    return records;
}

Records GetAllPrinterJobs(const tw::printers::PrintServer& server, std::int64_t now)
{
    Records records;
    for (const PrinterInfo& printer : printersOf(server)) {
        auto jobs = server.Jobs(printer.name);
        if (!jobs)
            continue;
        // The position restarts for each printer while the record key runs on: two printers with
        // two jobs and one job give keys 0, 1, 2 and positions 1, 2, 1. A printer whose jobs
        // cannot be read is left out without ending the listing.
        std::int64_t position = 0;
        for (const JobInfo& job : *jobs) {
            records.push_back({ std::to_string(records.size()),
                {
                    { "full_printer_name", printer.name },
                    { "printer_name", job.printer },
                    { "machine_name", job.host },
                    { "user_name", job.user },
                    { "document", job.name },
                    { "notify_name", job.user },
                    { "job_id", std::int64_t(job.id) },
                    { "priority", std::int64_t(job.priority) },
                    { "position", ++position },
                    { "status", JobStatusText(job) },
                    { "start_time", std::string() },
                    { "until_time", std::string() },
                    { "total_pages", std::int64_t(job.impressions) },
                    { "size", std::to_string(job.kilobytes) + " K" },
                    { "time", FormatDuration(static_cast<std::int32_t>(printingSeconds(job, now))) },
                    { "pages_printed", std::int64_t(job.impressionsCompleted) },
                    { "submitted", FormatFileTime(LocalFileTimeOf(job.created, 0)) },
                } });
        }
    }
    return records;
}

bool SetJob(const tw::printers::PrintServer& server, const std::string& printer, const std::string& jobId,
    const std::string& option)
{
    using tw::printers::JobCommand;
    static constexpr std::pair<std::string_view, JobCommand> kWords[] = {
        { "pause", JobCommand::Hold },
        { "resume", JobCommand::Release },
        { "cancel", JobCommand::Cancel },
        { "restart", JobCommand::Restart },
    };
    // Job numbers start at 1: the print server reads 0 as the printer's
    // current job and -1 as every job, which no job id names.
    const std::int32_t id = text::DecimalNumber(jobId);
    // The first word in table order that the option contains decides, wherever it stands in the
    // option: "restart or cancel" cancels. An id of 0 or below returns false before the server is
    // asked.
    for (const auto& [word, command] : kWords) {
        if (tw::text::ContainsNoCase(option, word))
            return id > 0 && server.Job(printer, id, command).isOk();
    }
    return false;
}

bool SetPrinterStatus(
    const tw::printers::PrintServer& server, const std::string& printer, const std::string& status, std::string& error)
{
    using tw::printers::PrinterCommand;
    struct Action {
        std::string_view word;
        PrinterCommand command;
        std::string_view context;
    };
    // The order matters, as only the first match is carried out: "pause, then delete" deletes. The
    // context is the call named in the error text, and "clear" and "purge" are two words for the
    // same command.
    static constexpr Action kActions[] = {
        { "abort", PrinterCommand::CancelCurrentJob, "AbortPrinter()" },
        { "delete", PrinterCommand::Delete, "DeletePrinter()" },
        { "pause", PrinterCommand::Pause, "SetPrinter(PRINTER_CONTROL_PAUSE)" },
        { "resume", PrinterCommand::Resume, "SetPrinter(PRINTER_CONTROL_RESUME)" },
        { "clear", PrinterCommand::PurgeJobs, "SetPrinter(PRINTER_CONTROL_PURGE)" },
        { "purge", PrinterCommand::PurgeJobs, "SetPrinter(PRINTER_CONTROL_PURGE)" },
    };
    // Cleared first, so that after a success the caller does not see the text of an earlier
    // failure.
    error.clear();
    for (const Action& action : kActions) {
        if (!tw::text::ContainsNoCase(status, action.word))
            continue;
        const Status done = server.Printer(printer, action.command);
        if (!done)
            error = tw::text::CutAtCharacter(openOrAction(done, action.context), 255);
        return done.isOk();
    }
    // Reached only when no word matched, so no command has been sent to the server.
    error = tw::text::CutAtCharacter("Unknown option: " + status, 255);
    return false;
}

} // namespace tw::quenra::printers

#pragma once
// The printers and print jobs of a print server (platform/printers: CUPS
// over IPP) as the module reports them: printer records with attribute and
// status words, job records with job words, and the job and printer
// commands by word. Print queues have no start and until times, so those
// texts stay empty. Use under the module lock.

#include <cstdint>
#include <string>

#include "agentmodule/src/core/Values.h"
#include "platform/printers/PrintServer.h"

namespace tw::quenra::printers {

// The printer's status words: "Ready/Idle" for an idle printer without
// reasons.
std::string PrinterStatusText(const tw::printers::PrinterInfo& printer);
std::string PrinterAttributeText(const tw::printers::PrinterInfo& printer);
// The job's own message, else the words of its state.
std::string JobStatusText(const tw::printers::JobInfo& job);

// Records under "0", "1", ...; none when the list cannot be read.
// `serverName` is the records' server_name.
Records GetAllPrinters(const tw::printers::PrintServer& server, const std::string& serverName);
// The jobs of every printer, under one running number; `now` for the
// printing time of a job in progress.
Records GetAllPrinterJobs(const tw::printers::PrintServer& server, std::int64_t now);

// The command the option words name ("pause", "resume", "cancel",
// "restart", tested in this order); false when none.
bool SetJob(const tw::printers::PrintServer& server, const std::string& printer, const std::string& jobId,
    const std::string& option);
// The action the status words name ("abort", "delete", "pause", "resume",
// "clear" or "purge"); `error` receives the failure's text.
bool SetPrinterStatus(
    const tw::printers::PrintServer& server, const std::string& printer, const std::string& status, std::string& error);

} // namespace tw::quenra::printers

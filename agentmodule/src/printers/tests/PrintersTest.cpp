/*
 * Checks the words for printer and job states on plain structs, then runs the listing and command
 * functions against a print server that the fixture provides with the queues alpha and beta. The
 * tests share two fixture objects: m_server is what the functions under test take, and m_cupsd
 * submits jobs and gives the server's name. Tests that submit jobs pause alpha first, so that the
 * jobs stay in the list while commands act on them.
 */
#include "agentmodule/src/printers/Printers.h"

#include <gtest/gtest.h>

#include "platform/printers/tests/TwoQueuesFixture.h"

namespace tw::quenra::printers {
namespace printers_test {

using tw::printers::JobInfo;
using tw::printers::JobState;
using tw::printers::PrinterInfo;
using tw::printers::PrinterState;

// Gives the first field with this key as text, integers in decimal, so that both kinds compare
// with one string. A missing key gives "(none)", which keeps it apart from a field that is there
// but empty.
std::string field(const Record& record, const std::string& key)
{
    for (const Field& each : record) {
        if (each.key == key)
            return std::holds_alternative<std::string>(each.value) ? std::get<std::string>(each.value)
                                                                   : std::to_string(std::get<std::int64_t>(each.value));
    }
    return "(none)";
}

TEST(PrintersTextTest, StatusAttributeAndJobWords)
{
    PrinterInfo printer;
    EXPECT_EQ(PrinterStatusText(printer), "Ready/Idle");
    // "Paused" comes from the stopped state and "Offline" from the reason, so one text mixes both
    // sources.
    printer.state = PrinterState::Stopped;
    printer.stateReasons = { "offline-report" };
    EXPECT_EQ(PrinterStatusText(printer), "Offline, Paused");
    printer.state = PrinterState::Processing;
    // The reasons give "Error", "Paper jam" and "Toner low", and the state's "Printing" stands
    // between them: the order belongs to the words, not to the input. A reason without a word,
    // "something-else", adds nothing.
    printer.stateReasons = { "media-jam-error", "toner-low-warning", "something-else" };
    EXPECT_EQ(PrinterStatusText(printer), "Error, Paper jam, Printing, Toner low");

    EXPECT_EQ(PrinterAttributeText(printer), "Queued, Local");
    printer.shared = true;
    printer.isDefault = true;
    // Bit 0x2 of the type turns the last word from "Local" into "Network".
    printer.type = 0x2;
    EXPECT_EQ(PrinterAttributeText(printer), "Queued, Default, Shared, Network");

    JobInfo job;
    const std::pair<JobState, const char*> states[]
        = { { JobState::Pending, "" }, { JobState::Held, "Paused" }, { JobState::Processing, "Printing" },
              { JobState::Canceled, "Deleted" }, { JobState::Completed, "Printed" }, { JobState::Aborted, "Error" } };
    for (const auto& [state, words] : states) {
        job.state = state;
        EXPECT_EQ(JobStatusText(job), words);
    }
    // The state is still Aborted from the loop's last pass, so this shows that a message wins over
    // "Error".
    job.stateMessage = "Printer is out of paper";
    EXPECT_EQ(JobStatusText(job), "Printer is out of paper");
}

class PrintersTest : public tw::testsupport::TwoQueuesFixture {
protected:
    // Lists the jobs anew on each call, so a comparison after a command sees what the server holds
    // then. A job that left the list shortens the result.
    std::vector<std::string> jobStatuses()
    {
        std::vector<std::string> statuses;
        for (const KeyedRecord& record : GetAllPrinterJobs(m_server, 0))
            statuses.push_back(field(record.fields, "status"));
        return statuses;
    }
};

TEST_F(PrintersTest, PrintersOfAServerByHostAndPort)
{
    const Records printers = GetAllPrinters(m_server, m_cupsd.Server());
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].key, "0");
    // The order of the two queues is not assumed: alpha is taken from whichever record has it.
    const Record& alpha
        = field(printers[0].fields, "printer_name") == "alpha" ? printers[0].fields : printers[1].fields;
    EXPECT_EQ(field(alpha, "server_name"), m_cupsd.Server());
    EXPECT_EQ(field(alpha, "share_name"), "alpha");
    EXPECT_EQ(field(alpha, "port_name"), "file:///dev/null");
    EXPECT_EQ(field(alpha, "comment"), "First queue");
    EXPECT_EQ(field(alpha, "location"), "Room 1");
    EXPECT_EQ(field(alpha, "attributes"), "Queued, Shared, Local");
    EXPECT_EQ(field(alpha, "status"), "Ready/Idle");
    EXPECT_EQ(field(alpha, "start_time"), "");
    EXPECT_EQ(field(alpha, "until_time"), "");
    // Pins the number of fields, so a field added to or dropped from the record fails here.
    EXPECT_EQ(alpha.size(), 19u);

    // No server is expected on port 1; a list that cannot be read comes back empty.
    EXPECT_TRUE(GetAllPrinters(tw::printers::PrintServer("127.0.0.1:1"), "x").empty());
}

// One sequence in which the steps build on each other: the job held, released, cancelled and
// restarted is the same one, so moving a step changes what the later ones expect.
TEST_F(PrintersTest, EveryJobWord)
{
    std::string error;
    ASSERT_TRUE(SetPrinterStatus(m_server, "alpha", "Pause", error)) << error;
    // Kept until the last line, where its two records show that beta was there before its delete.
    const Records paused = GetAllPrinters(m_server, "");
    // 3072 bytes are 3 * 1024, which the record shows as "3 K".
    auto first = m_cupsd.SubmitJob("alpha", "report", std::string(3072, 'x'));
    auto second = m_cupsd.SubmitJob("alpha", "letter", "text");
    ASSERT_TRUE(first && second);

    Records jobs = GetAllPrinterJobs(m_server, 0);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(field(jobs[0].fields, "full_printer_name"), "alpha");
    EXPECT_EQ(field(jobs[0].fields, "printer_name"), "alpha");
    EXPECT_EQ(field(jobs[0].fields, "document"), "report");
    EXPECT_EQ(field(jobs[0].fields, "job_id"), std::to_string(*first));
    EXPECT_EQ(field(jobs[0].fields, "size"), "3 K");
    EXPECT_EQ(field(jobs[0].fields, "time"), "00:00:00");
    EXPECT_EQ(field(jobs[1].fields, "position"), "2");
    EXPECT_FALSE(field(jobs[0].fields, "submitted").empty());

    const std::string id = std::to_string(*first);
    // "unpause" contains "pause", so the job is held: the command word is searched for inside the
    // option text.
    ASSERT_TRUE(SetJob(m_server, "alpha", id, "unpause"));
    EXPECT_EQ(jobStatuses(), (std::vector<std::string> { "Paused", "" }));
    ASSERT_TRUE(SetJob(m_server, "alpha", id, "Resume job"));
    EXPECT_EQ(jobStatuses(), (std::vector<std::string> { "", "" }));
    ASSERT_TRUE(SetJob(m_server, "alpha", id, "CANCEL"));
    EXPECT_EQ(jobStatuses().size(), 1u);
    // The cancelled job has left the list, but its id still reaches it, and the count goes from 1
    // back to 2.
    ASSERT_TRUE(SetJob(m_server, "alpha", id, "restart"));
    EXPECT_EQ(jobStatuses().size(), 2u);
    EXPECT_FALSE(SetJob(m_server, "alpha", id, "print"));
    EXPECT_FALSE(SetJob(m_server, "alpha", "999999", "cancel"));

    EXPECT_FALSE(SetPrinterStatus(m_server, "alpha", "abort", error));
    // The text starts with the step that failed, here the abort itself; for an unknown printer
    // below it is the opening.
    EXPECT_TRUE(error.starts_with("AbortPrinter(): ")) << error;
    ASSERT_TRUE(SetPrinterStatus(m_server, "alpha", "purge", error)) << error;
    // The text still held the abort's failure, so a success must have emptied it.
    EXPECT_EQ(error, "");
    EXPECT_TRUE(jobStatuses().empty());
    // The purge left no jobs, and clearing an empty queue still succeeds.
    ASSERT_TRUE(SetPrinterStatus(m_server, "alpha", "clear", error));
    ASSERT_TRUE(SetPrinterStatus(m_server, "alpha", "resume", error));
    EXPECT_EQ(field(GetAllPrinters(m_server, "")[0].fields, "status"), "Ready/Idle");
    EXPECT_FALSE(SetPrinterStatus(m_server, "alpha", "stop", error));
    EXPECT_EQ(error, "Unknown option: stop");
    EXPECT_FALSE(SetPrinterStatus(m_server, "nothing", "purge", error));
    EXPECT_TRUE(error.starts_with("OpenPrinter(): ")) << error;
    ASSERT_TRUE(SetPrinterStatus(m_server, "beta", "delete", error)) << error;
    EXPECT_EQ(GetAllPrinters(m_server, "").size(), 1u);
    EXPECT_EQ(paused.size(), 2u);
}

TEST_F(PrintersTest, AJobIdThatNamesNoJobChangesNone)
{
    std::string error;
    ASSERT_TRUE(SetPrinterStatus(m_server, "alpha", "Pause", error)) << error;
    auto first = m_cupsd.SubmitJob("alpha", "report", "text");
    auto second = m_cupsd.SubmitJob("alpha", "letter", "text");
    ASSERT_TRUE(first && second);
    // No digits read as 0, a sign is taken and a number past 32 bits is no
    // job's: none of them is the number of a job.
    for (const char* id : { "", "abc", "0", "-1", "-2", "4294967297" }) {
        // 4294967297 is 2^32 + 1 and would become 1, possibly a real job's id, if cut to 32 bits.
        // The unchanged list shows that neither job was touched.
        EXPECT_FALSE(SetJob(m_server, "alpha", id, "cancel")) << id;
        EXPECT_EQ(jobStatuses().size(), 2u) << id;
        EXPECT_FALSE(SetJob(m_server, "alpha", id, "pause")) << id;
        EXPECT_EQ(jobStatuses(), (std::vector<std::string> { "", "" })) << id;
    }
}

} // namespace printers_test
} // namespace tw::quenra::printers

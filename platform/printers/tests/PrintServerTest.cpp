/*
 * Drives PrintServer against a running print server that the fixture provides with two queues,
 * alpha and beta. m_cupsd submits jobs and adds queues, m_server is the object under test, and
 * each change is confirmed by a new listing and not by the returned status alone. Tests that look
 * at waiting jobs pause the queue first, as jobs would otherwise be printed and drop out of the
 * listing.
 */
#include "platform/printers/PrintServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/printers/tests/TwoQueuesFixture.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/EnvironmentOverride.h"

namespace print_server_test {

using namespace tw::printers;

class PrintServerTest : public tw::testsupport::TwoQueuesFixture {
protected:
    // The pointer leads into `printers`, so it is good only as long as that vector. On a fresh
    // listing, as in find(*m_server.Printers(), "alpha")->state, it lasts to the end of the full
    // expression and must not be stored.
    const PrinterInfo* find(const std::vector<PrinterInfo>& printers, const std::string& name)
    {
        const auto found = std::find_if(
            printers.begin(), printers.end(), [&](const PrinterInfo& printer) { return printer.name == name; });
        return found == printers.end() ? nullptr : &*found;
    }

    // The states in queue order. A failed listing is reported here and gives an empty vector, so a
    // test that expects no jobs still fails.
    std::vector<JobState> states(const std::string& printer)
    {
        std::vector<JobState> result;
        auto jobs = m_server.Jobs(printer);
        EXPECT_TRUE(jobs) << jobs.status().message();
        if (jobs) {
            for (const JobInfo& job : *jobs)
                result.push_back(job.state);
        }
        return result;
    }
};

TEST_F(PrintServerTest, QueuesAreListedWithTheirSettingsAndState)
{
    auto printers = m_server.Printers();
    ASSERT_TRUE(printers) << printers.status().message();
    ASSERT_EQ(printers->size(), 2u);
    const PrinterInfo* alpha = find(*printers, "alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->info, "First queue");
    EXPECT_EQ(alpha->location, "Room 1");
    EXPECT_EQ(alpha->deviceUri, "file:///dev/null");
    EXPECT_EQ(alpha->state, PrinterState::Idle);
    EXPECT_TRUE(alpha->shared);
    EXPECT_FALSE(find(*printers, "beta")->shared);

    // Stopped is how a paused queue is listed; resuming makes it Idle again.
    ASSERT_TRUE(m_server.Printer("alpha", PrinterCommand::Pause));
    EXPECT_EQ(find(*m_server.Printers(), "alpha")->state, PrinterState::Stopped);
    ASSERT_TRUE(m_server.Printer("alpha", PrinterCommand::Resume));
    EXPECT_EQ(find(*m_server.Printers(), "alpha")->state, PrinterState::Idle);
    ASSERT_TRUE(m_server.Printer("beta", PrinterCommand::Delete));
    EXPECT_EQ(m_server.Printers()->size(), 1u);
}

TEST_F(PrintServerTest, JobsAreHeldReleasedCancelledRestartedAndPurged)
{
    // Nothing is printed while the queue is paused, so both jobs stay Pending until a command
    // changes them.
    ASSERT_TRUE(m_server.Printer("alpha", PrinterCommand::Pause));
    // 3000 bytes are a little under 3 units of 1024, and the size is rounded up, hence the 3
    // kilobytes below.
    auto first = m_cupsd.SubmitJob("alpha", "first", std::string(3000, 'x'));
    auto second = m_cupsd.SubmitJob("alpha", "second", "text");
    ASSERT_TRUE(first) << first.status().message();
    ASSERT_TRUE(second) << second.status().message();

    auto jobs = m_server.Jobs("alpha");
    ASSERT_TRUE(jobs);
    ASSERT_EQ(jobs->size(), 2u);
    EXPECT_EQ((*jobs)[0].id, *first);
    EXPECT_EQ((*jobs)[0].name, "first");
    EXPECT_EQ((*jobs)[0].printer, "alpha");
    EXPECT_EQ((*jobs)[0].kilobytes, 3);
    EXPECT_GT((*jobs)[0].created, 0);
    EXPECT_EQ((*jobs)[0].state, JobState::Pending);

    ASSERT_TRUE(m_server.Job("alpha", *first, JobCommand::Hold));
    EXPECT_EQ(states("alpha"), (std::vector<JobState> { JobState::Held, JobState::Pending }));
    ASSERT_TRUE(m_server.Job("alpha", *first, JobCommand::Release));
    EXPECT_EQ(states("alpha"), (std::vector<JobState> { JobState::Pending, JobState::Pending }));
    // Jobs lists what is not yet completed, so the cancelled job leaves the list; the server still
    // knows it, and Restart brings it back to make two again.
    ASSERT_TRUE(m_server.Job("alpha", *second, JobCommand::Cancel));
    EXPECT_EQ(states("alpha").size(), 1u);
    ASSERT_TRUE(m_server.Job("alpha", *second, JobCommand::Restart));
    EXPECT_EQ(states("alpha").size(), 2u);
    // The queue is paused and no job is in state Processing, so there is nothing to cancel.
    EXPECT_EQ(
        m_server.Printer("alpha", PrinterCommand::CancelCurrentJob).code(), int(tw::winerror::ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(m_server.Printer("alpha", PrinterCommand::PurgeJobs));
    EXPECT_TRUE(states("alpha").empty());
    // No job has this id, so the lookup ahead of the command already fails.
    EXPECT_EQ(m_server.Job("alpha", 999999, JobCommand::Cancel).code(), int(tw::winerror::ERROR_INVALID_PARAMETER));
}

// The print server takes a job id alone, whatever queue the request names:
// a job of another queue is that queue's, and a command through this one
// leaves it as it was.
TEST_F(PrintServerTest, AJobOfAnotherQueueIsNotChangedThroughThisOne)
{
    // Keeps the job Pending, so that any change made through the other queue would show.
    ASSERT_TRUE(m_server.Printer("beta", PrinterCommand::Pause));
    auto other = m_cupsd.SubmitJob("beta", "other", "text");
    ASSERT_TRUE(other) << other.status().message();
    for (const JobCommand command :
        { JobCommand::Hold, JobCommand::Cancel, JobCommand::Release, JobCommand::Restart }) {
        SCOPED_TRACE(static_cast<int>(command));
        // The refusal alone would not be enough: a hold that got through would show as Held, a
        // cancel as an empty list.
        EXPECT_EQ(m_server.Job("alpha", *other, command).code(), int(tw::winerror::ERROR_INVALID_PARAMETER));
        EXPECT_EQ(states("beta"), std::vector<JobState> { JobState::Pending });
    }
    // The server takes queue names in any case.
    ASSERT_TRUE(m_server.Job("Beta", *other, JobCommand::Cancel));
    EXPECT_TRUE(states("beta").empty());
    // The cancelled job can still be found by its id, so without the check of its queue this would
    // put it back into beta.
    EXPECT_EQ(m_server.Job("alpha", *other, JobCommand::Restart).code(), int(tw::winerror::ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(states("beta").empty()) << "a finished job of another queue is not printed again";
    ASSERT_TRUE(m_server.Job("beta", *other, JobCommand::Restart));
    EXPECT_EQ(states("beta").size(), 1u);
}

// A queue's name may hold a "%", an "&" or letters beyond ASCII, which its
// URIs spell as percent escapes: a job names its queue as the queue is
// named, and a command through that queue reaches the job.
TEST_F(PrintServerTest, AJobNamesItsQueueAsTheQueueIsNamed)
{
    // The second name is "Büro&Lab" in UTF-8. In a URI the first becomes "100%25", so a job's
    // queue would read "100%25" if the escape were not undone.
    for (const std::string name : { "100%", "B\xC3\xBCro&Lab" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_cupsd.AddPrinter(name, "Odd name", "Room 3", false));
        ASSERT_TRUE(m_server.Printer(name, PrinterCommand::Pause));
        auto job = m_cupsd.SubmitJob(name, "odd", "text");
        ASSERT_TRUE(job) << job.status().message();
        auto jobs = m_server.Jobs(name);
        ASSERT_TRUE(jobs) << jobs.status().message();
        ASSERT_EQ(jobs->size(), 1u);
        EXPECT_EQ(jobs->front().printer, name);
        // Passes only if the name taken from the job's URI and the one from the request's URI
        // decode to the same text.
        ASSERT_TRUE(m_server.Job(name, *job, JobCommand::Cancel));
        EXPECT_TRUE(states(name).empty());
    }
}

TEST_F(PrintServerTest, UnknownQueuesBadNamesAndNoServer)
{
    // "nothing" is a well-formed name, so this refusal comes from the server, with its "not found"
    // mapped to the printer's code.
    EXPECT_EQ(m_server.Jobs("nothing").status().code(), int(tw::winerror::ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(m_server.Printer("nothing", PrinterCommand::Pause).code(), int(tw::winerror::ERROR_INVALID_PRINTER_NAME));
    // These fail in CheckPrinterName before any connection is made, with the same code as an
    // unknown queue.
    for (const char* name : { "", "a/b", "a b", "a#b", "a\\b" })
        EXPECT_EQ(m_server.Printer(name, PrinterCommand::Pause).code(), int(tw::winerror::ERROR_INVALID_PRINTER_NAME))
            << name;
    // Nothing is expected to listen on port 1 of this machine, so the connection fails and no IPP
    // status is involved.
    const PrintServer nowhere("127.0.0.1:1");
    EXPECT_EQ(nowhere.Printers().status().code(), int(tw::winerror::ERROR_BAD_NETPATH));
}

// An IPv6 server in brackets, with or without its port, or bare, whose
// colons name no port (the scheduler's own port then, here from IPP_PORT).
TEST_F(PrintServerTest, AnIpv6ServerIsReachedWithOrWithoutBracketsAndPort)
{
    if (!m_cupsd.ListensOnIpv6())
        GTEST_SKIP() << "this machine has no ::1";
    tw::testsupport::EnvironmentOverride environment;
    // Needed for the two spellings without a port, which take theirs from ippPort().
    environment.set("IPP_PORT", std::to_string(m_cupsd.Port()));
    for (const std::string& server :
        { "[::1]:" + std::to_string(m_cupsd.Port()), std::string("[::1]"), std::string("::1") }) {
        SCOPED_TRACE(server);
        // libcups reads IPP_PORT once per thread.
        std::thread([&server] {
            // The thread is joined within the same round, so the reference to `server` stays good.
            // A failed ASSERT leaves only the lambda, and the next spelling is still tried.
            const PrintServer v6(server);
            const auto printers = v6.Printers();
            ASSERT_TRUE(printers) << printers.status().message();
            EXPECT_EQ(printers->size(), 2u);
            // Unlike the listing of printers, this request carries a printer URI, so it also
            // checks that the address gets its brackets back there.
            const auto jobs = v6.Jobs("alpha");
            EXPECT_TRUE(jobs) << jobs.status().message();
            EXPECT_TRUE(v6.Printer("alpha", PrinterCommand::Pause)) << "the printer's URI names the server";
            EXPECT_TRUE(v6.Printer("alpha", PrinterCommand::Resume));
        }).join();
    }
}

} // namespace print_server_test

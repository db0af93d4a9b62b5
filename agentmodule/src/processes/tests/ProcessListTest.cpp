/*
 * Checks the time text, the priority conversions, the listing, the module list and the two process
 * control calls. Some tests use plain numbers, some start real children, and one builds a small
 * proc folder so that exact figures can be expected. Listings are searched with findProcess and
 * read through fieldsOf. The tests with real children depend on the machine: switching to another
 * user and raising a priority both need rights.
 */
#include "agentmodule/src/processes/ProcessList.h"
#include "agentmodule/src/processes/ProcessControl.h"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

namespace tw::quenra::processes {
namespace process_list_test {

std::map<std::string, Value> fieldsOf(const Record& record)
{
    std::map<std::string, Value> map;
    for (const Field& field : record)
        map[field.key] = field.value;
    return map;
}

// The result points into `records`, so it holds only as long as that listing is neither changed
// nor destroyed.
const Record* findProcess(const Records& records, pid_t pid)
{
    for (const KeyedRecord& record : records) {
        if (std::get<std::int64_t>(fieldsOf(record.fields).at("process_id")) == pid)
            return &record.fields;
    }
    return nullptr;
}

TEST(ProcessListTest, CpuTimeRows)
{
    // The first row is 90061.5 s, one day, hour, minute and second and a half, and brings in the
    // day part. The second makes 1 ms and 59.999 s carry over into a full minute.
    const std::tuple<std::uint64_t, std::uint64_t, const char*> rows[] = {
        { 900615000000ULL, 0, "1 01:01:01.500" },
        { 10000, 599990000ULL, "00:01:00.000" },
        { 0, 0, "00:00:00.000" },
        { 0, 36000000000ULL, "01:00:00.000" },
    };
    for (const auto& [kernel, user, text] : rows)
        EXPECT_EQ(CpuTimeText(kernel, user), text);
}

TEST(ProcessListTest, PriorityClassesAndNiceValues)
{
    const std::pair<int, int> classes[]
        = { { kIdlePriorityClass, 19 }, { kBelowNormalPriorityClass, 10 }, { kNormalPriorityClass, 0 },
              { kAboveNormalPriorityClass, -5 }, { kHighPriorityClass, -10 }, { kRealtimePriorityClass, -20 } };
    for (const auto& [priorityClass, nice] : classes) {
        EXPECT_EQ(NiceOfPriorityClass(priorityClass), nice);
        EXPECT_EQ(PriorityClassOfNice(nice), priorityClass);
    }
    // Code to nice value needs an exact match, while nice value to class takes the nearest: 2 is 2
    // away from 0 but 8 from 10, and -16 is 4 away from -20 but 6 from -10.
    EXPECT_FALSE(NiceOfPriorityClass(0x1234).has_value());
    EXPECT_EQ(PriorityClassOfNice(15), kIdlePriorityClass);
    EXPECT_EQ(PriorityClassOfNice(2), kNormalPriorityClass);
    EXPECT_EQ(PriorityClassOfNice(-16), kRealtimePriorityClass);
}

TEST(ProcessListTest, AChildIsListedReprioritisedAndKilled)
{
    testsupport::ChildProcess child;
    testsupport::ChildSpec spec;
    spec.arguments
        = { "/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "/usr/bin/sleep", "60" };
    ASSERT_TRUE(child.start(spec));
    const std::string pidText = std::to_string(child.pid());
    // setpriv becomes sleep in the same process.
    Records records;
    // Until setpriv has replaced itself, the listing may still show its own name, so up to 200
    // tries 10 ms apart wait about 2 s for "sleep".
    for (int attempt = 0; attempt < 200; ++attempt) {
        StringSink output;
        records = GetProcesses(output);
        const Record* found = findProcess(records, child.pid());
        if (found != nullptr && std::get<std::string>(fieldsOf(*found).at("image_name")) == "sleep")
            break;
        ::usleep(10000);
    }
    // Looked up again because the pointer found in the loop is out of scope, and the last try may
    // have found nothing.
    const Record* found = findProcess(records, child.pid());
    ASSERT_NE(found, nullptr);
    const auto fields = fieldsOf(*found);
    EXPECT_EQ(std::get<std::string>(fields.at("path")), "/usr/bin/sleep");
    EXPECT_EQ(std::get<std::string>(fields.at("account")), "nobody");
    EXPECT_FALSE(std::get<std::string>(fields.at("domain")).empty());
    EXPECT_EQ(std::get<std::string>(fields.at("cpu_time")).size(), 12U); // "00:00:00.000"
    EXPECT_FALSE(std::get<std::string>(fields.at("creation_time")).empty());
    EXPECT_EQ(std::get<std::int64_t>(fields.at("priority_class")), kNormalPriorityClass);
    EXPECT_GT(std::get<std::int64_t>(fields.at("working_set_size")), 0);
    // Counted on the record itself, since the map from fieldsOf would fold repeated keys into one.
    EXPECT_EQ(found->size(), 19U);
    for (std::size_t index = 0; index < records.size(); ++index)
        EXPECT_EQ(records[index].key, std::to_string(index));

    std::string error;
    ASSERT_TRUE(SetPriorityClass(pidText, std::to_string(kBelowNormalPriorityClass), error)) << error;
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(child.pid())), 10);
    StringSink output;
    const Records relisted = GetProcesses(output);
    const Record* again = findProcess(relisted, child.pid());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::get<std::int64_t>(fieldsOf(*again).at("priority_class")), kBelowNormalPriorityClass);
    // 12345 is none of the six class codes, so the child keeps the class set before.
    EXPECT_FALSE(SetPriorityClass(pidText, "12345", error));
    EXPECT_TRUE(error.starts_with("SetPriorityClass(): ")) << error;

    ASSERT_TRUE(TerminateProcess(pidText, "7", error)) << error;
    // The requested exit code 7 does not arrive, because the child is ended by SIGKILL.
    EXPECT_EQ(child.wait(), -1);
}

// /proc/<pid>/stat gives a raised priority as a negative nice value ("-10").
TEST(ProcessListTest, RaisedPrioritiesAreListed)
{
    testsupport::ChildProcess child;
    testsupport::ChildSpec spec;
    spec.arguments = { "/usr/bin/sleep", "60" };
    ASSERT_TRUE(child.start(spec));
    // The raised values come first, so without the rights for them the test is skipped at the
    // first row and 19 is not tried either.
    const std::pair<int, int> rows[] = { { -5, kAboveNormalPriorityClass }, { -10, kHighPriorityClass },
        { -20, kRealtimePriorityClass }, { 19, kIdlePriorityClass } };
    for (const auto& [nice, priorityClass] : rows) {
        if (::setpriority(PRIO_PROCESS, static_cast<id_t>(child.pid()), nice) != 0)
            GTEST_SKIP() << "a raised priority needs root here";
        StringSink output;
        const Records records = GetProcesses(output);
        const Record* found = findProcess(records, child.pid());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(std::get<std::int64_t>(fieldsOf(*found).at("priority_class")), priorityClass) << nice;
    }
}

TEST(ProcessListTest, IdentifiersThatOpenNoProcess)
{
    // One text that is no number, two identifiers that name no single process, and a number
    // expected to be unused.
    const char* rows[] = { "abc", "0", "-1", "40001" };
    for (const char* process : rows) {
        std::string error;
        EXPECT_FALSE(TerminateProcess(process, "0", error)) << process;
        EXPECT_TRUE(error.starts_with("OpenProcess(): ")) << error;
        EXPECT_TRUE(error.ends_with("(87)")) << error;
        // Cleared so that the next check cannot pass on the text left by TerminateProcess.
        error.clear();
        EXPECT_FALSE(SetPriorityClass(process, "32", error)) << process;
        EXPECT_TRUE(error.starts_with("OpenProcess(): ")) << error;
    }
}

TEST(ProcessListTest, UnopenedProcessesTakeNoNumber)
{
    testsupport::TempFolder proc;
    // btime must not be on the first line, as bootTime looks for it after a newline.
    proc.write("stat", "cpu 1 2 3\nbtime 1700000000\n");
    proc.makeFolder("40001");
    // The space in "(my prog)" would shift every field if the line were split from its start.
    // Counted after the ")", indexes 7 and 9 hold 5 minor and 2 major faults, hence the 7 expected
    // below.
    proc.write("40002/stat", "40002 (my prog) S 1 1 1 0 -1 0 5 0 2 0 100 50 0 0 20 0 1 0 250 0 0\n");
    proc.write("40002/status", "Name:\tx\nVmHWM:\t    8 kB\nVmRSS:\t    4 kB\n");
    // Only the text of the link is read, so its target need not exist. Folder 40001 has no link
    // and is reported as not opened.
    std::filesystem::create_symlink("/usr/bin/sleep", proc.file("40002/exe"));
    StringSink output;
    const Records records = GetProcesses(output, proc.path());
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].key, "0");
    const auto fields = fieldsOf(records[0].fields);
    EXPECT_EQ(std::get<std::int64_t>(fields.at("process_id")), 40002);
    EXPECT_EQ(std::get<std::string>(fields.at("account")), ""); // no such process to read the owner of
    EXPECT_EQ(std::get<std::int64_t>(fields.at("page_fault_count")), 7);
    EXPECT_EQ(std::get<std::int64_t>(fields.at("peak_working_set_size")), 8192);
    EXPECT_EQ(std::get<std::int64_t>(fields.at("working_set_size")), 4096);
    EXPECT_NE(output.Text().find("# Failed to open process 40001 = 0\n# Error: Failed to open: "), std::string::npos)
        << output.Text();
}

TEST(ProcessListTest, ModulesOnceInAddressOrder)
{
    const std::vector<std::string> modules = GetAllModules();
    ASSERT_FALSE(modules.empty());
    // Expects the program itself to be mapped below its shared libraries.
    EXPECT_EQ(modules.front(), std::filesystem::read_symlink("/proc/self/exe").string());
    std::vector<std::string> sorted = modules;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy brings equal names together, so unique reaches the end only when no file is
    // listed twice.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_TRUE(std::any_of(
        modules.begin(), modules.end(), [](const std::string& m) { return m.find("libc") != std::string::npos; }));
}

} // namespace process_list_test
} // namespace tw::quenra::processes

/*
 * Tests the service functions against an in-memory manager, so that states, waits and error codes
 * can be checked without real services or real delays. A test adds entries, calls a function such
 * as SetServiceStatusEx with the fake, then looks at the result, the entry's state, the log or the
 * clock. Start, stop, pause and continue share one routine that either refuses with a code or sets
 * the new state and logs the verb. A stop request alone leaves a service in state 3; a later Query
 * moves it to 1. Sleep advances the fake clock and logs the time, which makes waits exact numbers.
 */
#include "agentmodule/src/services/ServiceFunctions.h"

#include <map>

#include <gtest/gtest.h>

namespace tw::quenra::services {
namespace service_functions_test {

// A manager of services in memory: a stop request takes a service through
// stop-pending, one wait hint at a time, on the fake clock.
class FakeServices final : public ServiceBackend {
public:
    struct Entry {
        ServiceStatus status;
        ServiceConfig config;
        std::vector<std::string> dependents;
        int pendingQueries = 0; // queries answered stop-pending before stopped
    };

    Result<std::vector<ServiceStatus>> List(bool drivers, bool win32) override
    {
        std::vector<ServiceStatus> list;
        for (const auto& [name, entry] : m_entries) {
            // Bits 1, 2 and 8 mark a driver: type 0x01, as the disk entry below has, is listed for
            // drivers, while a type with none of these bits counts as win32.
            const bool driver = (entry.status.type & 0x0B) != 0;
            if ((driver && drivers) || (!driver && win32))
                list.push_back(entry.status);
        }
        return list;
    }
    Result<ServiceStatus> Query(std::string_view name) override
    {
        Entry* entry = find(name);
        if (entry == nullptr)
            return Status::error("none", 1060);
        // The counter falls only while the state is 3, because && skips the decrement otherwise.
        // With pendingQueries 2, the first two queries still answer 3 (finding 2, then 1) and the
        // third finds 0 and answers 1.
        if (entry->status.state == 3 && entry->pendingQueries-- <= 0)
            entry->status.state = 1;
        return entry->status;
    }
    Result<ServiceConfig> Config(std::string_view name) override
    {
        Entry* entry = find(name);
        return entry != nullptr ? Result<ServiceConfig>(entry->config)
                                : Result<ServiceConfig>(Status::error("none", 1060));
    }
    Status Create(const NewService& service) override
    {
        // A taken name has to be refused here, as the assignment at the end would replace the
        // existing entry.
        if (find(service.name) != nullptr)
            return Status::error("exists", 1073);
        Entry entry;
        entry.status.name = service.name;
        entry.status.displayName = service.displayName;
        entry.config.startType = service.automaticStart ? 2 : 3;
        entry.config.binaryPath = service.commandLine;
        if (!service.dependency.empty())
            entry.config.dependencies.push_back(service.dependency);
        m_entries[service.name] = entry;
        return Status::ok();
    }
    Status Delete(std::string_view name) override
    {
        return m_entries.erase(std::string(name)) != 0 ? Status::ok() : Status::error("none", 1060);
    }
    // Each verb passes the state it leads to and the code it is refused with: 4 is running, 3
    // stop-pending, 7 paused.
    Status Start(std::string_view name) override { return change(name, 4, 1056, "start "); }
    Status Stop(std::string_view name) override { return change(name, 3, 1062, "stop "); }
    Status Pause(std::string_view name) override { return change(name, 7, 1052, "pause "); }
    Status Continue(std::string_view name) override { return change(name, 4, 1052, "continue "); }
    Result<std::vector<std::string>> ActiveDependents(std::string_view name) override
    {
        Entry* entry = find(name);
        if (entry == nullptr)
            return Status::error("none", 1060);
        std::vector<std::string> active;
        for (const std::string& each : entry->dependents) {
            // Each dependent named must itself have been added, or there is no entry to read a
            // state from. Stopped ones are left out, which is why "idle" gets no stop request
            // below.
            if (find(each)->status.state != 1)
                active.push_back(each);
        }
        return active;
    }
    std::chrono::milliseconds Now() override { return m_now; }
    void Sleep(std::chrono::milliseconds time) override
    {
        m_now += time;
        m_log += "sleep " + std::to_string(time.count()) + " ";
    }

    // Returns the entry inside the map, so a test can set further fields in place; a std::map
    // reference stays valid when more services are added.
    Entry& Add(const std::string& name, std::uint32_t state, std::uint32_t waitHint = 0, int pendingQueries = 0)
    {
        Entry& entry = m_entries[name];
        entry.status.name = name;
        entry.status.displayName = "The " + name;
        entry.status.state = state;
        entry.status.waitHint = waitHint;
        entry.pendingQueries = pendingQueries;
        return entry;
    }
    const std::string& Log() const { return m_log; }
    // Reads the state without going through Query, so looking at it neither uses up a pending
    // answer nor finishes a stop.
    std::uint32_t State(const std::string& name) { return find(name)->status.state; }

private:
    Entry* find(std::string_view name)
    {
        const auto found = m_entries.find(std::string(name));
        return found == m_entries.end() ? nullptr : &found->second;
    }
    Status change(std::string_view name, std::uint32_t state, int refused, const char* what)
    {
        Entry* entry = find(name);
        if (entry == nullptr)
            return Status::error("none", 1060);
        // Start and continue both lead to state 4, so the verb's text has to tell them apart.
        const bool pauseOrContinue = state == 7 || std::string_view(what) == "continue ";
        // Pause and continue are refused when the service accepts no controls, start in state 4
        // and stop in state 1. Stop on state 1 thus gives 1062 and leaves state and log untouched,
        // while stop on state 4 sets 3.
        if (pauseOrContinue ? refused == 1052 && entry->status.controlsAccepted == 0
                            : entry->status.state == (state == 3 ? 1U : 4U))
            return Status::error("refused", refused);
        entry->status.state = state;
        m_log += std::string(what) + std::string(name) + " ";
        return Status::ok();
    }

    // Sorted by name, which gives the listing test its fixed order: Alpha, beta, disk.
    std::map<std::string, Entry> m_entries;
    std::chrono::milliseconds m_now { 0 };
    std::string m_log;
};

std::map<std::string, std::string> textFields(const Record& record)
{
    std::map<std::string, std::string> map;
    // std::get throws for a value that is not a string, so a field of another type fails the test.
    // A repeated key keeps its last value.
    for (const Field& field : record)
        map[field.key] = std::get<std::string>(field.value);
    return map;
}

TEST(ServiceTextsTest, Tables)
{
    EXPECT_EQ(StateText(2), "Pending");
    EXPECT_EQ(StateText(7), "Paused");
    EXPECT_EQ(StateText(8), "");
    // 5 is bits 1 and 4, stop and shutdown; each word brings its own trailing blank.
    EXPECT_EQ(ControlsAcceptedText(5), "Stop Shutdown ");
    EXPECT_EQ(ControlsAcceptedText(2), "Pause Continue ");
    EXPECT_EQ(ControlsAcceptedText(0), "");
    EXPECT_EQ(StartTypeText(2), "Automatic");
    EXPECT_EQ(StartTypeText(5), "");
    EXPECT_EQ(ErrorControlText(3), "Critical");
    EXPECT_EQ(ErrorControlText(4), "");
}

TEST(ServiceFunctionsTest, ListingsAndFilters)
{
    FakeServices services;
    services.Add("Alpha", 4).status.controlsAccepted = 5;
    services.Add("beta", 2);
    services.Add("disk", 4).status.type = 0x01;
    Records records;
    ASSERT_TRUE(EnumServicesStatus(services, "", false, true, "", records));
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].key, "Alpha");
    const auto alpha = textFields(records[0].fields);
    EXPECT_EQ(alpha.at("current_state"), "Running");
    EXPECT_EQ(alpha.at("controls_accepted"), "Stop Shutdown ");
    EXPECT_EQ(alpha.at("display_name"), "The Alpha");
    EXPECT_EQ(alpha.at("service_type"), "Own process");
    EXPECT_EQ(textFields(records[1].fields).at("current_state"), "Pending");

    // The filter ignores case, so "ALP" finds Alpha. A filter that matches nothing is still a
    // success, with an empty list.
    ASSERT_TRUE(EnumServicesStatus(services, "", false, true, "ALP", records));
    EXPECT_EQ(records.size(), 1U);
    EXPECT_TRUE(EnumServicesStatus(services, "", false, true, "nothing", records));
    EXPECT_TRUE(records.empty());
    ASSERT_TRUE(EnumServicesStatus(services, "", true, false, "", records));
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].key, "disk");
    // Asking for neither kind fails, and so does naming another computer. The list still held
    // "disk" before these calls, so the last check shows that a failure leaves no old records
    // behind.
    EXPECT_FALSE(EnumServicesStatus(services, "", false, false, "", records));
    EXPECT_FALSE(EnumServicesStatus(services, "faraway", false, true, "", records));
    EXPECT_TRUE(records.empty());
}

TEST(ServiceFunctionsTest, CreateAndConfiguration)
{
    FakeServices services;
    // Old text is put in first, to show that a success clears it.
    std::string error = "old";
    ASSERT_TRUE(CreateService(services, { "svc", "My service", true, "/usr/bin/svc -d", "" }, error));
    EXPECT_EQ(error, "");
    Record config;
    ASSERT_TRUE(QueryServiceConfig(services, "", "svc", config));
    const auto fields = textFields(config);
    EXPECT_EQ(fields.at("start_type"), "Automatic");
    EXPECT_EQ(fields.at("binary_path_name"), "/usr/bin/svc -d");
    EXPECT_EQ(fields.at("dependencies"), "");
    EXPECT_FALSE(CreateService(services, { "svc", "", false, "/x", "" }, error));
    EXPECT_TRUE(error.starts_with("CreateService(): ")) << error;
    // The record is still filled from "svc" here; a failed query has to empty it.
    EXPECT_FALSE(QueryServiceConfig(services, "", "missing", config));
    EXPECT_TRUE(config.empty());
}

TEST(ServiceFunctionsTest, Verbs)
{
    struct Row {
        const char* status;
        std::uint32_t stateBefore;
        bool result;
        std::uint32_t stateAfter;
    };
    // Verbs are matched without regard to case, and restart on a stopped service starts it. "STOP"
    // ends in 3, not 1, as the service is not queried again after the request.
    const Row rows[] = {
        { "STOP", 4, true, 3 },
        { "restart", 1, true, 4 },
        { "unpause", 4, false, 4 }, // pause, which this service does not accept
        { "nothing", 4, false, 4 },
    };
    for (const Row& row : rows) {
        FakeServices services;
        services.Add("svc", row.stateBefore);
        EXPECT_EQ(SetServiceStatus(services, "", "svc", row.status), row.result) << row.status;
        EXPECT_EQ(services.State("svc"), row.stateAfter) << row.status;
    }
    FakeServices services;
    services.Add("svc", 4);
    // Deleting removes the entry, so the start that follows finds no service of that name.
    EXPECT_TRUE(SetServiceStatus(services, "", "svc", "delete"));
    EXPECT_FALSE(SetServiceStatus(services, "", "svc", "start"));
}

TEST(ServiceFunctionsTest, StopWaitsForDependentsWithinTheLimit)
{
    FakeServices services;
    services.Add("main", 4).dependents = { "first", "second", "idle" };
    services.Add("first", 4, 3000, 2); // stops after two wait hints
    services.Add("second", 4, 4000, 100); // never stops within 10 s
    services.Add("idle", 1);
    std::string error;
    // Dependents are stopped one after another before "main". One that does not stop in time does
    // not prevent the rest: "main" is still stopped and the answer is "OK".
    ASSERT_TRUE(SetServiceStatusEx(services, "", "main", "stop", error));
    EXPECT_EQ(error, "OK");
    // For "first", the queries after the three 3000 ms sleeps answer 3, 3 and 1. For "second",
    // 8000 ms is still below the 10 s limit, so a third sleep follows, and at 12000 ms the wait is
    // given up. Together that is 9000 + 12000 = 21000 ms.
    EXPECT_EQ(services.Log(),
        "stop first sleep 3000 sleep 3000 sleep 3000 "
        "stop second sleep 4000 sleep 4000 sleep 4000 stop main ");
    EXPECT_EQ(services.State("first"), 1U);
    EXPECT_EQ(services.Now(), std::chrono::milliseconds(21000));
}

TEST(ServiceFunctionsTest, ErrorTexts)
{
    FakeServices services;
    services.Add("svc", 1);
    std::string error;
    EXPECT_FALSE(SetServiceStatusEx(services, "", "svc", "stop", error));
    EXPECT_TRUE(error.starts_with("The service has not been started.")) << error;
    EXPECT_FALSE(SetServiceStatusEx(services, "", "svc", "halt", error));
    EXPECT_EQ(error, "Unknown option: halt");
    EXPECT_FALSE(SetServiceStatusEx(services, "", "missing", "start", error));
    EXPECT_TRUE(error.ends_with("(1060)")) << error;
    // "svc" exists and is stopped, so a local start would succeed; the other computer's name alone
    // makes this call fail.
    EXPECT_FALSE(SetServiceStatusEx(services, "elsewhere", "svc", "start", error));
    EXPECT_TRUE(error.ends_with("(53)")) << error;
}

} // namespace service_functions_test
} // namespace tw::quenra::services

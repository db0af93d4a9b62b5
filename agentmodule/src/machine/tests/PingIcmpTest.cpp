/*
 * Runs PingIcmp against scripted echo replies, so counts, times and status texts can be checked
 * without a network. Each scripted test fills a Script, passes scripted(script) as the opener and
 * then compares both the result record and the arguments the Script collected. The last test uses
 * the system's own ICMP handle on the loopback address.
 */
#include "agentmodule/src/machine/PingIcmp.h"

#include <map>

#include <gtest/gtest.h>

namespace tw::quenra::machine {
namespace ping_icmp_test {

// A repeated key would keep only its last value here, so the number and order of the fields have
// to be checked on the record itself.
std::map<std::string, Value> fields(const Record& record)
{
    std::map<std::string, Value> map;
    for (const Field& field : record)
        map[field.key] = field.value;
    return map;
}

// The replies to hand out in order, and the arguments of each echo request as they came in; the
// three argument lists grow together.
struct Script {
    std::vector<icmp::EchoReply> replies;
    std::vector<std::chrono::milliseconds> timeouts;
    std::vector<std::size_t> sizes;
    std::vector<int> ttls;
};

// Both lambdas hold the script by reference, so it must outlive the opener and the function that
// the opener gives.
EchoOpener scripted(Script& script)
{
    return [&script]() -> std::optional<EchoFunction> {
        return EchoFunction(
            [&script](const in_addr&, std::uint8_t ttl, std::chrono::milliseconds timeout, const std::string& data) {
                script.timeouts.push_back(timeout);
                script.sizes.push_back(data.size());
                script.ttls.push_back(ttl);
                // The timeout was pushed just above, so size() - 1 is the index of this request. A
                // request beyond the scripted replies makes at() throw instead of passing
                // unnoticed.
                const icmp::EchoReply reply = script.replies.at(script.timeouts.size() - 1);
                // "same" is a marker: on a successful reply it is replaced by the data just sent,
                // as a real echo would return it. Other data goes back unchanged and so differs
                // from what was sent.
                return reply.status == icmp::kSuccess && reply.data == "same"
                    ? icmp::EchoReply { 0, reply.roundTripMs, data }
                    : reply;
            });
    };
}

TEST(PingIcmpTest, AllTimeOut)
{
    Script script;
    script.replies.assign(3, icmp::EchoReply { icmp::kRequestTimedOut, 0, {} });
    Record results;
    // The timeout "abc" reads as 0 and takes the default of 1000 ms; the empty size and ttl
    // likewise become 32 and 100.
    EXPECT_EQ(PingIcmp({ "192.0.2.1", "abc", "3", "", "" }, results, scripted(script)), 0);
    const auto map = fields(results);
    EXPECT_EQ(std::get<std::string>(map.at("status")), "Request timed out");
    EXPECT_EQ(std::get<std::int64_t>(map.at("replies")), 0);
    // A timeout counts twice, once as an error and once as a timeout, so three lost packets give 3
    // in both fields.
    EXPECT_EQ(std::get<std::int64_t>(map.at("errors")), 3);
    EXPECT_EQ(std::get<std::int64_t>(map.at("timeouts")), 3);
    EXPECT_EQ(std::get<std::string>(map.at("ipaddress")), "192.0.2.1");
    EXPECT_EQ(std::get<std::string>(map.at("name")), "192.0.2.1");
    EXPECT_EQ(script.timeouts, std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(1000)));
    EXPECT_EQ(script.sizes, std::vector<std::size_t>(3, 32));
    EXPECT_EQ(script.ttls, std::vector<int>(3, 100));
    ASSERT_EQ(results.size(), 10U);
    const char* order[]
        = { "ipaddress", "name", "status", "target", "average", "errors", "maximum", "minimum", "replies", "timeouts" };
    for (std::size_t index = 0; index < 10; ++index)
        EXPECT_EQ(results[index].key, order[index]);
}

TEST(PingIcmpTest, RepliesAndErrorsAreCounted)
{
    Script script;
    // The good replies took 4, 10 and 7 ms, so the average is 21 / 3 = 7. The unreachable one
    // brings 0 ms, which must not pull the minimum or the average down.
    script.replies
        = { { 0, 4, "same" }, { icmp::kDestinationHostUnreachable, 0, {} }, { 0, 10, "same" }, { 0, 7, "same" } };
    Record results;
    EXPECT_EQ(PingIcmp({ "192.0.2.1", "50", "4", "8", "3" }, results, scripted(script)), 1);
    const auto map = fields(results);
    // The error's text stays although two good replies follow it.
    EXPECT_EQ(std::get<std::string>(map.at("status")), "Destination host unreachable");
    EXPECT_EQ(std::get<std::int64_t>(map.at("replies")), 3);
    EXPECT_EQ(std::get<std::int64_t>(map.at("errors")), 1);
    EXPECT_EQ(std::get<std::int64_t>(map.at("minimum")), 4);
    EXPECT_EQ(std::get<std::int64_t>(map.at("maximum")), 10);
    EXPECT_EQ(std::get<std::int64_t>(map.at("average")), 7);
    EXPECT_EQ(script.sizes.front(), 8U);
    EXPECT_EQ(script.ttls.front(), 3);
}

TEST(PingIcmpTest, UnexpectedDataEndsTheRun)
{
    Script script;
    // The second reply carries foreign data and stops the run, so the third is not requested. The
    // average stays 0 although a reply of 5 ms came back, and that one reply still makes the
    // result 1.
    script.replies = { { 0, 5, "same" }, { 0, 5, "other" }, { 0, 5, "same" } };
    Record results;
    EXPECT_EQ(PingIcmp({ "192.0.2.1", "", "3", "", "" }, results, scripted(script)), 1);
    const auto map = fields(results);
    EXPECT_EQ(std::get<std::string>(map.at("status")), "An unexpected network error occurred");
    EXPECT_EQ(std::get<std::int64_t>(map.at("average")), 0);
    EXPECT_EQ(script.timeouts.size(), 2U);
}

TEST(PingIcmpTest, FailuresBeforeTheFirstEcho)
{
    // The opener gives no handle in either call, yet the first reports the host name: a name that
    // does not resolve takes precedence over a missing handle.
    Record results;
    EXPECT_EQ(
        PingIcmp({ "no-such-host.invalid", "", "", "", "" }, results, [] { return std::optional<EchoFunction>(); }), 0);
    EXPECT_EQ(std::get<std::string>(fields(results).at("status")), "Cannot resolve host name: no-such-host.invalid");
    EXPECT_EQ(std::get<std::string>(fields(results).at("ipaddress")), "");
    EXPECT_EQ(PingIcmp({ "127.0.0.1", "", "", "", "" }, results, [] { return std::optional<EchoFunction>(); }), 0);
    EXPECT_EQ(std::get<std::string>(fields(results).at("status")), "Cannot get a valid ICMP handle.");
}

TEST(PingIcmpTest, StatusTexts)
{
    // The last two codes have no text of their own and show the fallback with the number filled
    // in.
    const std::pair<std::uint32_t, const char*> rows[]
        = { { 11001, "Buffer too small" }, { 11010, "Request timed out" }, { 11018, "Bad destination" },
              { 11050, "IP error 11050, contact Quenra" }, { 5, "IP error 5, contact Quenra" } };
    for (const auto& [status, text] : rows)
        EXPECT_EQ(IcmpStatusText(status), text);
}

TEST(PingIcmpTest, LoopbackAnswers)
{
    // Opening an ICMP socket depends on the rights of the process, so the test is skipped where
    // none opens.
    if (!OpenSystemEcho())
        GTEST_SKIP() << "no ICMP socket opens here";
    Record results;
    EXPECT_EQ(PingIcmp({ "127.0.0.1", "2000", "2", "", "" }, results), 1);
    const auto map = fields(results);
    EXPECT_EQ(std::get<std::string>(map.at("status")), "OK");
    EXPECT_EQ(std::get<std::int64_t>(map.at("replies")), 2);
    EXPECT_EQ(std::get<std::string>(map.at("target")), "127.0.0.1");
}

} // namespace ping_icmp_test
} // namespace tw::quenra::machine

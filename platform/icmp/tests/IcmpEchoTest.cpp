/*
 * Checks the status mapping by table and the echo itself against the loopback address. The mapping
 * test needs no socket; the other two open real ones and skip where the system grants none. They
 * pass over either socket kind, as they look only at the status and the returned data.
 */
#include "platform/icmp/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/ip_icmp.h>

#include <gtest/gtest.h>

namespace tw::icmp {
namespace icmp_echo_test {

// Each row goes straight into statusOfIcmpError(). Type 42 has no case there and stands for the
// unknown types, which end as kGeneralFailure.
TEST(IcmpEchoTest, ErrorMessagesMapOntoTheHelpersCodes)
{
    struct Row {
        std::uint8_t type;
        std::uint8_t code;
        std::uint32_t status;
    };
    const Row rows[] = {
        { ICMP_DEST_UNREACH, ICMP_NET_UNREACH, kDestinationNetUnreachable },
        { ICMP_DEST_UNREACH, ICMP_HOST_UNREACH, kDestinationHostUnreachable },
        { ICMP_DEST_UNREACH, ICMP_PROT_UNREACH, kDestinationProtocolUnreachable },
        { ICMP_DEST_UNREACH, ICMP_PORT_UNREACH, kDestinationPortUnreachable },
        { ICMP_DEST_UNREACH, ICMP_FRAG_NEEDED, kPacketTooBig },
        { ICMP_TIME_EXCEEDED, ICMP_EXC_TTL, kTtlExpiredTransit },
        { ICMP_TIME_EXCEEDED, ICMP_EXC_FRAGTIME, kTtlExpiredReassembly },
        { ICMP_PARAMETERPROB, 0, kParameterProblem },
        { ICMP_SOURCE_QUENCH, 0, kSourceQuench },
        { 42, 0, kGeneralFailure },
    };
    for (const Row& row : rows)
        EXPECT_EQ(statusOfIcmpError(row.type, row.code), row.status) << int(row.type) << "/" << int(row.code);
}

TEST(IcmpEchoTest, LoopbackAnswersWithTheSameData)
{
    Result<IcmpEcho> echo = IcmpEcho::Open();
    if (!echo)
        GTEST_SKIP() << "no ICMP socket here: " << echo.status().message();
    in_addr loopback {};
    ::inet_pton(AF_INET, "127.0.0.1", &loopback);
    const std::string data(32, 'E');
    // The rounds share one object, so each sends a new sequence number and must not pick up what
    // an earlier round left behind.
    for (int round = 0; round < 3; ++round) {
        const EchoReply reply = echo->Send(loopback, 64, std::chrono::seconds(5), data);
        EXPECT_EQ(reply.status, kSuccess);
        EXPECT_EQ(reply.data, data);
    }
}

// Two echoes open at once in one process (two script threads pinging, the
// console's ping tool beside an agent's ping): a raw socket sees every
// reply, so each must know its own from the other's, which asked with the
// same sequence number.
TEST(IcmpEchoTest, EachEchoTakesOnlyTheRepliesToItsOwnRequests)
{
    // Both are open before the first request goes out, so on raw sockets each also receives the
    // other's traffic.
    Result<IcmpEcho> first = IcmpEcho::Open();
    Result<IcmpEcho> second = IcmpEcho::Open();
    if (!first || !second)
        GTEST_SKIP() << "no ICMP socket here";
    in_addr loopback {};
    ::inet_pton(AF_INET, "127.0.0.1", &loopback);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Different letters make a mixed-up reply show in the data, even when both statuses are
        // kSuccess.
        const std::string firstData(32, 'F');
        const std::string secondData(32, 'S');
        const EchoReply firstReply = first->Send(loopback, 64, std::chrono::seconds(5), firstData);
        // On a raw socket the reply to the first echo is already queued here and must be passed
        // over.
        const EchoReply secondReply = second->Send(loopback, 64, std::chrono::seconds(5), secondData);
        EXPECT_EQ(firstReply.status, kSuccess);
        EXPECT_EQ(firstReply.data, firstData);
        EXPECT_EQ(secondReply.status, kSuccess);
        EXPECT_EQ(secondReply.data, secondData);
    }
}

} // namespace icmp_echo_test
} // namespace tw::icmp

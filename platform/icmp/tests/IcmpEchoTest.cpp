#include "platform/icmp/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/ip_icmp.h>

#include <gtest/gtest.h>

namespace tw::icmp {
namespace icmp_echo_test {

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
    for (int round = 0; round < 3; ++round) {
        const EchoReply reply = echo->Send(loopback, 64, std::chrono::seconds(5), data);
        EXPECT_EQ(reply.status, kSuccess);
        EXPECT_EQ(reply.data, data);
    }
}

} // namespace icmp_echo_test
} // namespace tw::icmp

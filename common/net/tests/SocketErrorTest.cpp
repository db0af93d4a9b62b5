/*
 * Checks the Winsock-style error codes and texts, and the socket options set through
 * CSocketOptions. Error cases run from tables, while the option tests read values back from a real
 * loopback socket. A failed option call reports through the same per-thread last error that one
 * test covers on its own.
 */
#include "common/net/SocketError.h"
#include "common/net/SocketOptions.h"
#include "common/net/tests/NetTestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cerrno>
#include <thread>

namespace tw::net {
namespace socket_error_test {

TEST(SocketError, KnownAndUnknownCodes)
{
    struct Case {
        int code;
        bool known;
        const char* text;
    };
    // Code 10009 has no text of its own even though EBADF maps to it in the next test, and 0
    // counts as unknown too.
    const Case cases[] = {
        { 10054, true, "Connection reset by peer." },
        { 10059, false, "Unknown Windows socket error 10059" },
        { 0, false, "Unknown Windows socket error 0" },
        { 6, true, "Specified event object handle is invalid." },
        { 997, true, "Overlapped operations will complete later." },
        { 10035, true, "Resource temporarily unavailable." },
        { 11004, true, "Valid name, no data record of requested type." },
        { 10009, false, "Unknown Windows socket error 10009" },
    };
    for (const Case& c : cases) {
        const CSocketError error(c.code);
        EXPECT_EQ(error.known(), c.known) << c.code;
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.text(), c.text);
    }
}

TEST(SocketError, ErrnoValuesMapToWinsockCodes)
{
    const std::pair<int, int> cases[] = {
        { 0, 0 },
        { ECONNRESET, 10054 },
        { EAGAIN, 10035 },
        { EPIPE, 10058 },
        { ENOTSOCK, 10038 },
        { ETIMEDOUT, 10060 },
        { ECONNREFUSED, 10061 },
        { EBADF, 10009 },
        { EINVAL, 10022 },
        { ENOMEM, 8 },
        { ENOENT, 10107 },
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(wsaErrorFromErrno(error), code) << error;
}

TEST(SocketError, LastErrorIsKeptPerThread)
{
    SetLastSocketError(10054);
    // Starts at -1 so that the expected 0 can only come from the new thread, whose own last error
    // is still unset; the join orders its write before the check.
    int seenByOtherThread = -1;
    std::thread([&] { seenByOtherThread = GetLastSocketError(); }).join();
    EXPECT_EQ(seenByOtherThread, 0);
    EXPECT_EQ(GetLastSocketError(), 10054);
}

TEST(SocketOptions, TimeoutsAreClampedToTenToTenThousandSeconds)
{
    testing::LoopbackPair pair;
    const CSocketOptions options(pair.client());
    // Zero is raised to 10 s rather than passed on, since a socket would take it as no time-out at
    // all; 20000 s is cut to 10,000 s, or 10,000,000 ms. Values between are only converted.
    const std::pair<unsigned, std::uint32_t> cases[]
        = { { 0, 10'000 }, { 30, 30'000 }, { 1000, 1'000'000 }, { 20000, 10'000'000 } };
    for (const auto& [seconds, milliseconds] : cases) {
        ASSERT_TRUE(options.SetRecvTimeout(seconds));
        EXPECT_EQ(options.GetRecvTimeoutMs(), milliseconds) << seconds;
        ASSERT_TRUE(options.SetSendTimeout(seconds));
        EXPECT_EQ(options.GetSendTimeoutMs(), milliseconds) << seconds;
    }
}

TEST(SocketOptions, BufferSizesAndNamedOptions)
{
    testing::LoopbackPair pair;
    const CSocketOptions options(pair.client());
    EXPECT_TRUE(options.SetOptionNamed(SO_RCVLOWAT, "SO_RCVLOWAT", 16));
    int lowWater = 0;
    unsigned length = sizeof lowWater;
    EXPECT_EQ(options.GetOption(SO_RCVLOWAT, &lowWater, &length), 0);
    EXPECT_EQ(lowWater, 16);
    EXPECT_GT(options.GetRecvBufferSize(), 0);
    EXPECT_GT(options.GetSendBufferSize(), 0);

    const CSocketOptions closed(kInvalidSocket);
    // A failed query returns 0 and leaves its reason in the last error, which has to be read
    // before another call replaces it.
    EXPECT_EQ(closed.GetRecvBufferSize(), 0);
    EXPECT_EQ(GetLastSocketError(), WSAEBADF);
}

} // namespace socket_error_test
} // namespace tw::net

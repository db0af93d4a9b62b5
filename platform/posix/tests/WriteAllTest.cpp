/*
 * Sends more than a pipe can hold through writeAll while a thread drains it, and checks that a
 * refused write returns false with errno kept.
 */
#include "platform/posix/WriteAll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/posix/UniqueFd.h"

namespace tw {
namespace write_all_test {

TEST(WriteAllTest, WritesEveryByteThroughAPipe)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const UniqueFd reading(ends[0]);
    UniqueFd writing(ends[1]);
    // Larger than a pipe's buffer holds at once: a reader drains it meanwhile.
    const std::string bytes(1 << 20, 'x');
    std::string received;
    std::thread reader([&] {
        char buffer[65536];
        for (ssize_t got; (got = ::read(reading.get(), buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<std::size_t>(got));
    });
    EXPECT_TRUE(writeAll(writing.get(), bytes));
    // The reader's loop ends at the end of file, so this end must close before the join.
    writing.reset();
    reader.join();
    EXPECT_EQ(received, bytes);
}

TEST(WriteAllTest, AFailedWriteLeavesItsErrno)
{
    // The descriptor is valid but not open for writing, which makes write fail with EBADF.
    const UniqueFd readOnly(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(readOnly.isValid());
    // Cleared so that an older error cannot pass for this one.
    errno = 0;
    EXPECT_FALSE(writeAll(readOnly.get(), std::string_view("data")));
    EXPECT_EQ(errno, EBADF);
    EXPECT_TRUE(writeAll(readOnly.get(), std::string_view())) << "nothing to write";
}

} // namespace write_all_test
} // namespace tw

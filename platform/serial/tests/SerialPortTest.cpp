/*
 * Checks the serial port against pseudo-terminals, so no serial hardware is needed: the port opens
 * the slave end by its path while the test plays the distant device on the master end. The fixture
 * makes a new pair for each of its tests and holds both ends open, so a test decides itself when
 * the other side goes away. The tests outside the fixture cover the mapping of port names, paths
 * that are no terminal, and a speed that is refused.
 */
#include "platform/serial/SerialPort.h"

#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/SignalStream.h"

#include <pty.h>
#include <unistd.h>

#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace tw::serial {
namespace serial_port_test {

using namespace std::chrono_literals;

struct PathCase {
    const char* port;
    std::optional<std::string> path;
};

TEST(SerialPortPathTest, PortNamesMapToDevices)
{
    // COM numbers count from one and ttyS numbers from zero, so "COM12:" gives ttyS11 and "COM0:"
    // has no device. The colon at the end may be missing, and it is dropped from a device path
    // too.
    const PathCase cases[] = {
        { "COM1:", "/dev/ttyS0" },
        { "COM12:", "/dev/ttyS11" },
        { "COM3", "/dev/ttyS2" },
        { "/dev/ttyUSB0:", "/dev/ttyUSB0" },
        { "/dev/serial/by-id/usb-Phone:", "/dev/serial/by-id/usb-Phone" },
        { "COM0:", std::nullopt },
        { "COMx:", std::nullopt },
        { "COM1x:", std::nullopt },
        { "ttyS0", std::nullopt },
        { "../dev/ttyS0", std::nullopt },
        { "/dev/", std::nullopt },
        { "", std::nullopt },
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(devicePath(c.port), c.path) << c.port;
}

// A pseudo-terminal whose slave side the port opens by name.
class PtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int master = -1;
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        m_master.reset(master);
        m_slave.reset(slave);
        // ttyname() returns a buffer that its next call may overwrite, so the name is copied into
        // a string.
        m_path = ::ttyname(slave);
    }

    std::string readMaster(std::size_t count)
    {
        std::string text;
        char buffer[64];
        // One read may return fewer bytes than were written, so reading goes on until `count`
        // bytes are there. It blocks while they are missing; an end or error gives a shorter text,
        // which fails the caller's comparison.
        while (text.size() < count) {
            const ssize_t got = ::read(m_master.get(), buffer, std::min(sizeof buffer, count - text.size()));
            if (got <= 0)
                break;
            text.append(buffer, std::size_t(got));
        }
        return text;
    }

    UniqueFd m_master;
    UniqueFd m_slave;
    std::string m_path;
};

TEST_F(PtyTest, BytesTravelBothWaysUnchanged)
{
    SerialPort port(200ms);
    ASSERT_TRUE(port.open(m_path));
    ASSERT_TRUE(port.configure(9600));
    ASSERT_TRUE(port.purge());
    ASSERT_TRUE(port.write("AT\r\n\x1A"));
    // Five bytes: A, T, carriage return, line feed and 0x1A. A terminal that still processed its
    // output could turn the line feed into two bytes.
    EXPECT_EQ(readMaster(5), "AT\r\n\x1A");

    ASSERT_EQ(::write(m_master.get(), "OK\r\n", 4), 4);
    std::string received;
    char byte = 0;
    // Ends at the first result that is not a byte, here the silence after the fourth one.
    while (port.readByte(byte) == SerialPort::Read::Byte)
        received += byte;
    EXPECT_EQ(received, "OK\r\n");
}

TEST_F(PtyTest, SilentLineReadsNothing)
{
    SerialPort port(100ms);
    ASSERT_TRUE(port.open(m_path));
    ASSERT_TRUE(port.configure(9600));
    char byte = 0;
    EXPECT_EQ(port.readByte(byte), SerialPort::Read::Silent);
}

// A host's stream of signals keeps no silent line waited for beyond the read
// wait: should each signal start the wait again, the byte that comes after
// some seconds ends it, and is read instead of the silence.
TEST_F(PtyTest, SilentLineReadsNothingUnderAStreamOfSignals)
{
    SerialPort port(300ms);
    ASSERT_TRUE(port.open(m_path));
    ASSERT_TRUE(port.configure(9600));
    const testsupport::SignalStream stream(10ms);
    ASSERT_TRUE(stream.isRunning());
    // Lets the helper thread go as soon as the read has returned, so a passing test does not last
    // the five seconds.
    std::promise<void> read;
    std::thread late([this, done = read.get_future()] {
        if (done.wait_for(5s) == std::future_status::timeout) {
            EXPECT_EQ(::write(m_master.get(), "!", 1), 1);
        }
    });
    char byte = 0;
    const SerialPort::Read result = port.readByte(byte);
    const std::uint64_t signals = stream.delivered();
    read.set_value();
    late.join();
    EXPECT_EQ(result, SerialPort::Read::Silent);
    // Without a signal delivered during the read, the silence above would prove nothing.
    EXPECT_GT(signals, 0u);
}

TEST_F(PtyTest, SecondOpeningOfABusyDeviceFails)
{
    SerialPort first;
    ASSERT_TRUE(first.open(m_path));
    SerialPort second;
    // Cleared so that the busy error below can only come from the second opening.
    winerror::SetLastError(0);
    EXPECT_FALSE(second.open(m_path));
    EXPECT_EQ(winerror::GetLastError(), winerror::ERROR_BUSY);
    first.close();
    EXPECT_TRUE(second.open(m_path));
}

TEST_F(PtyTest, ClosedOtherEndFailsTheRead)
{
    SerialPort port(1000ms);
    ASSERT_TRUE(port.open(m_path));
    ASSERT_TRUE(port.configure(9600));
    // The port still holds its own descriptor of the slave end; closing the master is what hangs
    // up the line.
    m_slave.reset();
    m_master.reset();
    char byte = 0;
    EXPECT_EQ(port.readByte(byte), SerialPort::Read::Failed);
}

TEST(SerialPortOpenTest, MissingDeviceOrPlainFileFails)
{
    SerialPort port;
    EXPECT_FALSE(port.open("/dev/tarnwell-no-such-port"));
    EXPECT_EQ(winerror::GetLastError(), winerror::ERROR_FILE_NOT_FOUND);
    // This path exists and can be opened, but it is no terminal.
    EXPECT_FALSE(port.open("/dev/null"));
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPortOpenTest, UnknownSpeedIsRefused)
{
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const UniqueFd masterFd(master);
    const UniqueFd slaveFd(slave);
    SerialPort port;
    // The opening must succeed first, so that the refusal is the speed's alone.
    ASSERT_TRUE(port.open(::ttyname(slave)));
    EXPECT_FALSE(port.configure(1234));
}

} // namespace serial_port_test
} // namespace tw::serial

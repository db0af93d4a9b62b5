/*
 * Opens a serial device, sets it to raw mode and moves bytes with time limits. After open
 * succeeds, the other operations share the descriptor in m_fd, and configure should run before
 * data is exchanged. The descriptor is non-blocking, so write and readByte do their waiting
 * through waitFor. Errors go through fail, which turns errno into the thread's Windows error code.
 */
#include "platform/serial/SerialPort.h"

#include "platform/posix/PollUntil.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace tw::serial {

namespace serial_port {

// Returns false so that callers can report and leave in one statement.
bool fail(int error)
{
    winerror::SetLastErrorFromErrno(error);
    return false;
}

std::optional<speed_t> speedOf(int baud)
{
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return std::nullopt;
    }
}

// Waits until the descriptor is ready for `events`; 0 on time-out, -1 on error.
int waitFor(int fd, short events, std::chrono::milliseconds wait)
{
    return pollUntil(fd, events, std::chrono::steady_clock::now() + wait);
}

} // namespace serial_port

std::optional<std::string> devicePath(std::string_view port)
{
    if (port.ends_with(':'))
        port.remove_suffix(1);
    if (port.starts_with("/dev/") && port.size() > 5)
        return std::string(port);
    if (port.size() > 3 && (port.substr(0, 3) == "COM" || port.substr(0, 3) == "com")) {
        unsigned number = 0;
        const std::string_view digits = port.substr(3);
        // The digits must be used up entirely: "COM1:" gives /dev/ttyS0 and "COM256" gives
        // /dev/ttyS255, while "COM0", "COM1x" and "COM257" give nothing.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size() && number >= 1 && number <= 256)
            return "/dev/ttyS" + std::to_string(number - 1);
    }
    return std::nullopt;
}

bool SerialPort::open(const std::string& path)
{
    // Releases this port's own lock first, which would otherwise make reopening the same device
    // fail as busy.
    close();
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the device from
    // becoming the controlling terminal.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isValid())
        return serial_port::fail(errno);
    if (!::isatty(fd.get()))
        return serial_port::fail(ENOTTY);
    // Locking comes before TIOCEXCL, so an opener that loses leaves the device's state alone.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            winerror::SetLastError(winerror::ERROR_BUSY);
            return false;
        }
        return serial_port::fail(errno);
    }
    if (::ioctl(fd.get(), TIOCEXCL) != 0)
        return serial_port::fail(errno);
    // Stored only after every step succeeded; a failed open leaves the port closed.
    m_fd = std::move(fd);
    return true;
}

bool SerialPort::configure(int baud)
{
    const auto speed = serial_port::speedOf(baud);
    if (!speed)
        return serial_port::fail(EINVAL);
    termios settings {};
    if (::tcgetattr(m_fd.get(), &settings) != 0)
        return serial_port::fail(errno);
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem status lines, so a missing carrier does not block the port.
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, *speed) != 0 || ::cfsetospeed(&settings, *speed) != 0)
        return serial_port::fail(errno);
    if (::tcsetattr(m_fd.get(), TCSANOW, &settings) != 0)
        return serial_port::fail(errno);
    return true;
}

bool SerialPort::raiseControlLines()
{
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(m_fd.get(), TIOCMBIS, &lines) != 0)
        return serial_port::fail(errno);
    return true;
}

bool SerialPort::purge()
{
    if (::tcflush(m_fd.get(), TCIOFLUSH) != 0)
        return serial_port::fail(errno);
    return true;
}

bool SerialPort::write(std::string_view bytes)
{
    using namespace std::chrono;
    // One deadline covers the whole call: 10 bytes get 500 ms * 11 = 5.5 s. Empty input succeeds
    // at once.
    const auto deadline = steady_clock::now() + milliseconds(500) * (bytes.size() + 1);
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd.get(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(std::size_t(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN)
            return serial_port::fail(errno);
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0)
            return serial_port::fail(ETIMEDOUT);
        // A time-out here is no error yet; the loop tries the write once more and then finds no
        // time left.
        if (serial_port::waitFor(m_fd.get(), POLLOUT, left) < 0)
            return serial_port::fail(errno);
    }
    return true;
}

// Waits once for input, then reads. Silence is not an error and sets no error code; byte is
// meaningful only with Read::Byte.
SerialPort::Read SerialPort::readByte(char& byte)
{
    const int ready = serial_port::waitFor(m_fd.get(), POLLIN, m_readWait);
    if (ready < 0) {
        serial_port::fail(errno);
        return Read::Failed;
    }
    if (ready == 0)
        return Read::Silent;
    for (;;) {
        const ssize_t got = ::read(m_fd.get(), &byte, 1);
        if (got == 1)
            return Read::Byte;
        if (got < 0 && errno == EINTR)
            continue;
        // The descriptor was reported ready but holds no data after all, which counts as silence
        // without a second wait.
        if (got < 0 && errno == EAGAIN)
            return Read::Silent;
        // End of file: the device went away (a hung-up line).
        serial_port::fail(got == 0 ? EIO : errno);
        return Read::Failed;
    }
}

} // namespace tw::serial

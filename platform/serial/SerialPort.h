#pragma once
// SerialPort: one serial device opened for a modem dialogue (termios).
//
// Port names: "COMn:" (n from 1) is /dev/ttyS(n-1); a name that begins with
// "/dev/" is taken as given, less a trailing ":"; any other name names no
// device. A device is opened exclusively: TIOCEXCL for other openers, and an
// advisory lock that also holds against the superuser, so a second opening of
// a busy device fails (ERROR_BUSY). The speed and framing are raw 9600 8N1 with
// the receiver on and no flow control.
//
// Failures set the calling thread's Windows error code (platform/winerror)
// from errno, so CLastError names them. One thread at a time; the port is
// closed by Close or the destructor.

#include "platform/posix/UniqueFd.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tw::serial {

// The device path of a port name, as above; nothing for other names.
std::optional<std::string> devicePath(std::string_view port);

class SerialPort {
public:
    // How long a read waits for a byte before it reports silence.
    static constexpr std::chrono::milliseconds kReadWait { 2000 };

    enum class Read { Byte, Silent, Failed };

    explicit SerialPort(std::chrono::milliseconds readWait = kReadWait)
        : m_readWait(readWait)
    {
    }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device at `path` exclusively; false with the last error set.
    bool open(const std::string& path);
    bool isOpen() const { return m_fd.isValid(); }
    // Raw mode at `baud` (9600, 19200, 38400, 57600 or 115200), eight data
    // bits, no parity, one stop bit.
    bool configure(int baud);
    // Raises DTR and RTS; devices without modem lines refuse, which callers
    // may ignore.
    bool raiseControlLines();
    // Discards what is queued in both directions.
    bool purge();
    // Writes every byte, waiting up to 500 ms per byte plus 500 ms in all.
    [[nodiscard]] bool write(std::string_view bytes);
    // One byte, waiting up to the read wait.
    Read readByte(char& byte);
    void close() { m_fd.reset(); }

private:
    std::chrono::milliseconds m_readWait;
    UniqueFd m_fd;
};

} // namespace tw::serial

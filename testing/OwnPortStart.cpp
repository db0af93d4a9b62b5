#include "testing/OwnPortStart.h"

#include "testing/Loopback.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tw::testsupport {
namespace own_port_start {

// The size of the program's output file before a start, so that only what
// that start writes is read.
std::uintmax_t outputSize(const ChildSpec& spec)
{
    std::error_code error;
    const std::uintmax_t size = spec.outputFile.empty() ? 0 : std::filesystem::file_size(spec.outputFile, error);
    return error ? 0 : size;
}

// The program wrote, since `from`, that its port was in use: the system's
// text for EADDRINUSE, which the servers print when their bind fails.
bool saidPortInUse(const ChildSpec& spec, std::uintmax_t from)
{
    if (spec.outputFile.empty())
        return false;
    std::ifstream output(spec.outputFile, std::ios::binary);
    output.seekg(static_cast<std::streamoff>(from));
    const std::string written { std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>() };
    return written.find(std::strerror(EADDRINUSE)) != std::string::npos;
}

} // namespace own_port_start

std::uint16_t startOnOwnPort(ChildProcess& child, std::uint16_t port, const std::function<ChildSpec()>& spec,
    const std::function<std::uint16_t()>& moveToFreshPort, std::chrono::milliseconds limit)
{
    for (int attempt = 1; port != 0; ++attempt) {
        const ChildSpec program = spec();
        const std::uintmax_t outputBefore = own_port_start::outputSize(program);
        if (!child.start(program))
            return 0;
        if (child.waitForOwnPort(port, limit))
            return port;
        // Something else holds the port: a listener, answering or not; or
        // held it when the program bound it and let go since (another
        // program's short run), which the program said.
        const bool taken = !listenLoopbackOn(port).socket.isValid();
        child.stop();
        if (!(taken || own_port_start::saidPortInUse(program, outputBefore)) || attempt == kOwnPortAttempts)
            return 0;
        port = moveToFreshPort();
    }
    return 0;
}

} // namespace tw::testsupport

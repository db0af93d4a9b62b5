#include "agentlibs/support/web/tests/HttpServer.h"

#include <charconv>
#include <chrono>
#include <thread>

namespace tw::testsupport {

namespace {

// http.server's request handler on a port the kernel picks, printed once the
// socket listens: a port chosen beforehand could be taken by another test's
// server before this one binds it, and the wait would then reach that one.
constexpr const char* kServe
    = "import functools, http.server, sys\n"
      "handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
      "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)\n"
      "print(server.server_address[1], flush=True)\n"
      "server.serve_forever()\n";

} // namespace

HttpServer::HttpServer()
    : m_folder("tw-http")
{
}

bool HttpServer::start()
{
    m_folder.makeFolder("log");
    const std::string root = m_folder.makeFolder("root");
    if (!m_process.start({ { "/usr/bin/python3", "-c", kServe, root }, {}, {}, {}, m_folder.file("log/server.log") }))
        return false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        const std::string log = m_folder.read("log/server.log");
        if (const auto end = log.find('\n'); end != std::string::npos) {
            // Anything but the port is python's complaint.
            const auto [next, error] = std::from_chars(log.data(), log.data() + end, m_port);
            return error == std::errc() && next == log.data() + end && m_process.waitForOwnPort(m_port);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string HttpServer::url(const std::string& name) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + name;
}

} // namespace tw::testsupport

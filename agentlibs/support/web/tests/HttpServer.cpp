#include "agentlibs/support/web/tests/HttpServer.h"

#include <charconv>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace tw::testsupport {

namespace {

// http.server's request handler on a port the kernel picks, printed once the
// socket listens: a port chosen beforehand could be taken by another test's
// server before this one binds it, and the wait would then reach that one.
// With a certificate and its key as further arguments it speaks HTTPS; a
// client that refuses the handshake only ends its own connection.
constexpr const char* kServe
    = "import functools, http.server, ssl, sys\n"
      "handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
      "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)\n"
      "if len(sys.argv) > 3:\n"
      "    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
      "    context.load_cert_chain(sys.argv[2], sys.argv[3])\n"
      "    server.socket = context.wrap_socket(server.socket, server_side=True)\n"
      "print(server.server_address[1], flush=True)\n"
      "server.serve_forever()\n";

} // namespace

HttpServer::HttpServer()
    : m_folder("tw-http")
{
}

HttpServer::HttpServer(std::string certificateNames)
    : m_folder("tw-http")
    , m_certificateNames(std::move(certificateNames))
{
}

bool HttpServer::start()
{
    m_folder.makeFolder("log");
    const std::string root = m_folder.makeFolder("root");
    std::vector<std::string> arguments { "/usr/bin/python3", "-c", kServe, root };
    if (!m_certificateNames.empty()) {
        const std::string certificate = m_folder.file("cert.pem");
        const std::string key = m_folder.file("key.pem");
        if (runToEnd({ { "/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                           certificate, "-days", "2", "-subj", "/CN=tw-http-test", "-addext",
                           "subjectAltName=" + m_certificateNames },
                {}, {}, {}, m_folder.file("log/openssl.log") })
            != 0)
            return false;
        arguments.insert(arguments.end(), { certificate, key });
    }
    if (!m_process.start({ arguments, {}, {}, {}, m_folder.file("log/server.log") }))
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
    return (m_certificateNames.empty() ? "http" : "https") + std::string("://127.0.0.1:") + std::to_string(m_port) + "/"
        + name;
}

std::string HttpServer::certificateFile() const
{
    return m_certificateNames.empty() ? std::string() : m_folder.file("cert.pem");
}

} // namespace tw::testsupport

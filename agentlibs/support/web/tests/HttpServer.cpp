#include "agentlibs/support/web/tests/HttpServer.h"

#include "testing/Loopback.h"

namespace tw::testsupport {

HttpServer::HttpServer()
    : m_folder("tw-http")
{
}

bool HttpServer::start()
{
    m_port = freeLoopbackPort();
    const std::string log = m_folder.makeFolder("log") + "/server.log";
    const std::string root = m_folder.makeFolder("root");
    if (!m_process.start({ { "/usr/bin/python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory", root,
                               std::to_string(m_port) },
            {}, {}, {}, log }))
        return false;
    return m_process.waitForPort(m_port);
}

std::string HttpServer::url(const std::string& name) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + name;
}

} // namespace tw::testsupport

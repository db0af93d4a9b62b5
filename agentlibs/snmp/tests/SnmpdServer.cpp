#include "agentlibs/snmp/tests/SnmpdServer.h"

#include <chrono>
#include <thread>

#include "testing/Loopback.h"

namespace tw::testsupport {

SnmpdServer::SnmpdServer()
    : m_folder("tw-snmpd")
{
}

bool SnmpdServer::start()
{
    m_port = freeLoopbackPort();
    m_folder.makeFolder("persist");
    m_folder.write("snmpd.conf",
        "agentAddress udp:127.0.0.1:" + std::to_string(m_port)
            + "\n"
              "view tw included .1.3.6.1.2.1.1\n"
              "view tw included .1.3.6.1.2.1.2.2.1.1\n"
              "view tw included .1.3.6.1.2.1.2.2.1.2\n"
              "view tw included .1.3.6.1.2.1.11.30\n"
              "view tw included .1.3.6.1.4.1.2021.10.1\n"
              "view gauges included .1.3.6.1.2.1.92.1.1.1\n"
              "rocommunity public 127.0.0.1 -V tw\n"
              "rwcommunity private 127.0.0.1 -V tw\n"
              "rwcommunity gauges 127.0.0.1 -V gauges\n"
              "[snmp] persistentDir "
            + m_folder.file("persist") + "\n");
    const std::vector<std::string> environment { "MIBS=", "SNMP_PERSISTENT_DIR=" + m_folder.file("persist"),
        "PATH=/usr/sbin:/usr/bin:/bin" };
    if (!m_process.start({ { "/usr/sbin/snmpd", "-f", "-Lf", m_folder.file("snmpd.log"), "-C", "-c",
                               m_folder.file("snmpd.conf"), "-I", "-smux" },
            environment, m_folder.path().string(), {}, {} }))
        return false;
    // snmpd answers once it has read its configuration and bound its port.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        const int answered = runToEnd({ { "/usr/bin/snmpget", "-v1", "-c", "public", "-t", "0.2", "-r", "0", "-On",
                                            address(), ".1.3.6.1.2.1.1.5.0" },
            environment, {}, {}, "/dev/null" });
        if (answered == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace tw::testsupport

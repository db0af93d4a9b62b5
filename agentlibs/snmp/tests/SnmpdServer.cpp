/*
 * Runs a real snmpd for tests from files it writes itself. Starting picks a port, fills a
 * temporary folder with a shell script and a configuration, launches the daemon and polls it with
 * snmpget until it replies. The configuration ties the pieces together: it names the port, the
 * script that answers for one subtree, and the folder for persistent data. Daemon and polling
 * client share one environment.
 */
#include "agentlibs/snmp/tests/SnmpdServer.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "testing/Loopback.h"

namespace tw::testsupport {

namespace {

// The pass program of the "values" community: one fixed object per type
// and edge, 1.3.6.1.4.1.99999.1 up, as snmpd's pass directive asks (GET with
// -g, GET-NEXT with -n: identifier, type and value lines; nothing when there
// is no such object).
constexpr const char* kValuesProgram = R"sh(#!/bin/sh
base=.1.3.6.1.4.1.99999
object() {
    case "$1" in
    1) set -- integer -2147483648 ;;
    2) set -- integer -1 ;;
    3) set -- counter 4294967295 ;;
    4) set -- gauge 4294967295 ;;
    5) set -- timeticks 4294967295 ;;
    6) set -- octet "41 00 42" ;;
    7) set -- octet "ff fe c3" ;;
    8) set -- string "" ;;
    9) set -- ipaddress 10.255.0.1 ;;
    10) set -- objectid .1.3.4294967295.4294967295 ;;
    11) set -- objectid "$(seq -s . 128)" ;;
    12) set -- opaque "00 01 02" ;;
    13) set -- opaque "9f 78 04 41 84 d2 00" ;;
    14) set -- opaque "9f 79 08 40 09 21 fb 54 44 2d 18" ;;
    15) set -- opaque "9f 76 09 00 80 00 00 00 00 00 00 01" ;;
    16) set -- opaque "9f 7a 01 ff" ;;
    17) set -- opaque "9f 7b 01 05" ;;
    *) return ;;
    esac
    printf '%s\n%s\n%s\n' "$base.$number" "$1" "$2"
}
case "$2" in
"$base" | "$base".*) rest=${2#"$base"} ;;
*) exit 0 ;;
esac
rest=${rest#.}
first=${rest%%.*}
case "$1" in
-g) [ "$rest" = "$first" ] && [ -n "$first" ] && number=$first && object "$first" ;;
-n) number=$(( ${first:-0} + 1 )) && object "$number" ;;
esac
)sh";

} // namespace

// m_process is declared after m_folder and so is destroyed before it: the folder with the
// configuration, script and log outlives the process object.
SnmpdServer::SnmpdServer()
    : m_folder("tw-snmpd")
{
}

bool SnmpdServer::start()
{
    // Chosen first, because both the configuration below and address() use it.
    m_port = freeLoopbackPort();
    m_folder.makeFolder("persist");
    // In the script, GET-NEXT adds one to the first number behind the base: the bare base gives
    // object 1, and .17 gives 18, which prints nothing and so ends a walk. GET answers only for
    // exactly one number behind the base.
    m_folder.write("values.sh", kValuesProgram);
    // snmpd executes the script as a program, which needs the execute permission that a freshly
    // written file normally lacks.
    std::filesystem::permissions(m_folder.file("values.sh"), std::filesystem::perms::owner_all);
    m_folder.write("snmpd.conf",
        "agentAddress udp:127.0.0.1:" + std::to_string(m_port)
            + "\n"
              "view tw included .1.3.6.1.2.1.1\n"
              "view tw included .1.3.6.1.2.1.2.2.1.1\n"
              "view tw included .1.3.6.1.2.1.2.2.1.2\n"
              "view tw included .1.3.6.1.2.1.11.30\n"
              "view tw included .1.3.6.1.4.1.2021.10.1\n"
              "view gauges included .1.3.6.1.2.1.92.1.1.1\n"
              "view values included .1.3.6.1.4.1.99999\n"
              "rocommunity public 127.0.0.1 -V tw\n"
              "rwcommunity private 127.0.0.1 -V tw\n"
              "rwcommunity gauges 127.0.0.1 -V gauges\n"
              "rocommunity values 127.0.0.1 -V values\n"
              "pass .1.3.6.1.4.1.99999 "
            + m_folder.file("values.sh")
            + "\n"
              "[snmp] persistentDir "
            + m_folder.file("persist") + "\n");
    // PATH also serves the pass program, which calls seq to build the 128-number identifier of
    // object 11.
    const std::vector<std::string> environment { "MIBS=", "SNMP_PERSISTENT_DIR=" + m_folder.file("persist"),
        "PATH=/usr/sbin:/usr/bin:/bin" };
    // -f keeps snmpd in the foreground, so the started child is the daemon itself rather than a
    // parent that exits at once. -C with -c limits it to the configuration written above.
    if (!m_process.start({ { "/usr/sbin/snmpd", "-f", "-Lf", m_folder.file("snmpd.log"), "-C", "-c",
                               m_folder.file("snmpd.conf"), "-I", "-smux" },
            environment, m_folder.path().string(), {}, {} }))
        return false;
    // snmpd answers once it has read its configuration and bound its port.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The limit is checked between tries, so the wait can pass 20 seconds by about one try.
    while (std::chrono::steady_clock::now() < limit) {
        // One try waits 0.2 seconds without retries, so early requests that go unanswered cost
        // little. The object asked for lies in the system group, which the "public" view includes.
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

#pragma once
// A private PostgreSQL cluster for tests: initdb into a temporary folder and
// a server on 127.0.0.1 at a free port (a fresh one when another program
// took the one picked). The server, postgres itself, is a child of the test
// (ChildProcess), never detached as pg_ctl would: a test killed outright
// takes it along, as its immediate shutdown. As root the server programs
// run as "nobody", since initdb refuses root. Start, stop and restart from
// the test's own thread, which the server must not outlive.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/ChildProcess.h"

namespace tw::testsupport {

class PostgresServer {
public:
    PostgresServer() = default;
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The folder of the newest installed server programs; empty when none.
    static std::string findPrograms();

    // Creates and starts the cluster; false with the reason in `error`.
    bool start(std::string& error);
    void stop();
    // Stops the server, ending every connection, and starts it again on the
    // same folder and port; false with the reason in `error`.
    bool restart(std::string& error);

    // An ODBC connect string for the database "postgres" as user "tarnwell".
    std::string connectString() const;
    // The server's process; -1 when it does not run.
    pid_t pid() const { return m_server.pid(); }

private:
    // How a server program is run: as nobody when the test is root.
    ChildSpec programSpec(const std::string& program, std::vector<std::string> arguments) const;
    bool run(const std::string& program, std::vector<std::string> arguments, std::string& error);
    // Starts the server on m_port (on a fresh one, when allowed, if another
    // program took it) and waits until it accepts connections; false, with
    // its own words in `error`, when it ended or did not get that far in time.
    bool startServer(bool freshPortAllowed, std::string& error);
    bool acceptsConnections() const;

    std::string m_programs;
    std::string m_folder;
    std::uint16_t m_port = 0;
    ChildProcess m_server;
};

} // namespace tw::testsupport

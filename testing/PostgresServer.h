#pragma once
// A private PostgreSQL cluster for tests: initdb into a temporary folder and
// a server on 127.0.0.1 at a free port, started and stopped through pg_ctl.
// As root the server programs run as "nobody", since initdb refuses root.

#include <string>
#include <vector>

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

private:
    bool run(const std::string& program, std::vector<std::string> arguments, std::string& error);

    std::string m_programs;
    std::string m_folder;
    int m_port = 0;
    bool m_running = false;
};

} // namespace tw::testsupport

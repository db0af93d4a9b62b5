#pragma once
// A private web server for tests: /usr/bin/python3's http.server on a free
// port of 127.0.0.1, serving a temporary folder; stopped with the object.

#include <cstdint>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

namespace tw::testsupport {

class HttpServer {
public:
    HttpServer();

    // Starts the server and waits until it listens itself on the port it
    // printed.
    bool start();
    // Writes a file the server serves.
    void write(const std::string& name, const std::string& content) const { m_folder.write("root/" + name, content); }
    // "http://127.0.0.1:<port>/<name>"
    std::string url(const std::string& name) const;

private:
    TempFolder m_folder;
    std::uint16_t m_port = 0;
    ChildProcess m_process;
};

} // namespace tw::testsupport

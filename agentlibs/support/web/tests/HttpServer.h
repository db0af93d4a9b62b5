#pragma once
// A private web server for tests: /usr/bin/python3's http.server on a free
// port of 127.0.0.1, serving a temporary folder; stopped with the object.
// Given certificate names, it speaks HTTPS with a self-signed certificate
// that openssl makes for them.

#include <cstdint>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

namespace tw::testsupport {

class HttpServer {
public:
    HttpServer();
    // `certificateNames`: the certificate's subjectAltName entries
    // ("IP:127.0.0.1,DNS:localhost"); empty for plain HTTP.
    explicit HttpServer(std::string certificateNames);

    // Starts the server and waits until it listens itself on the port it
    // printed.
    bool start();
    // Writes a file the server serves.
    void write(const std::string& name, const std::string& content) const { m_folder.write("root/" + name, content); }
    // "http://127.0.0.1:<port>/<name>", "https://" with a certificate.
    std::string url(const std::string& name) const;
    // The server's certificate (PEM), once started; empty for plain HTTP.
    std::string certificateFile() const;

private:
    TempFolder m_folder;
    std::string m_certificateNames;
    std::uint16_t m_port = 0;
    ChildProcess m_process;
};

} // namespace tw::testsupport

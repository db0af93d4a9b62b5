#pragma once
// An SMTP server for one mail, on a port of 127.0.0.1, in a thread of the
// test: it greets, accepts every command, keeps the envelope and the data,
// and ends after QUIT or when the client closes. Finish() waits for it.

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "testing/Loopback.h"

namespace tw::testsupport {

class SmtpListener {
public:
    SmtpListener();
    ~SmtpListener();
    SmtpListener(const SmtpListener&) = delete;
    SmtpListener& operator=(const SmtpListener&) = delete;

    std::uint16_t port() const { return m_listener.port; }
    // Waits until the conversation has ended; then the fields below are set.
    void Finish();

    std::string from; // MAIL FROM argument, "<address>"
    std::vector<std::string> recipients; // RCPT TO arguments
    std::string data; // the message, without the closing dot line

private:
    void serve();

    ListeningSocket m_listener;
    std::thread m_thread;
};

} // namespace tw::testsupport

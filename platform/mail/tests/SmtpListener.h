#pragma once
// An SMTP server for the tests of the mail senders, on a port of 127.0.0.1,
// in a thread of the test. It serves the given number of conversations one
// after the other: it greets, offers AUTH PLAIN and, when asked to, STARTTLS
// with a certificate it makes for 127.0.0.1 and "localhost" (its PEM file is
// certificateFile(), for the client to trust), accepts every command and
// keeps what each conversation delivered. Finish() waits for it; a test that
// never connects ends it after a while. Asked to stall, it answers DATA and
// then reads nothing more until it is destroyed, which hangs up on the client.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "testing/Loopback.h"
#include "testing/TempFolder.h"

namespace tw::testsupport {

class SmtpListener {
public:
    struct Options {
        bool startTls = false; // offer STARTTLS
        int conversations = 1;
        bool ipv6 = false; // listen on ::1 in place of 127.0.0.1
        bool stallInData = false; // take no byte of the message: a long one fills the connection
    };

    // What one conversation delivered; `from`, `recipients` and `data` stay
    // empty when the client gave up before.
    struct Mail {
        bool privateChannel = false; // STARTTLS was done before anything below
        std::string user; // from AUTH PLAIN; empty without
        std::string password;
        bool authenticatedInClear = false; // AUTH came before STARTTLS
        std::string from; // MAIL FROM argument, "<address>"
        std::vector<std::string> recipients; // RCPT TO arguments
        std::string data; // the message, lines ended by "\n", without the closing dot line
    };

    SmtpListener()
        : SmtpListener(Options {})
    {
    }
    explicit SmtpListener(Options options);
    ~SmtpListener();
    SmtpListener(const SmtpListener&) = delete;
    SmtpListener& operator=(const SmtpListener&) = delete;

    // False when the listener could not be opened (no ::1 on this machine).
    bool listening() const { return m_listener.socket.isValid(); }
    std::uint16_t port() const { return m_listener.port; }
    // "127.0.0.1:<port>".
    std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
    const std::string& certificateFile() const { return m_certificate; }
    // Waits until the conversations have ended; then `mails` is set.
    void Finish();

    std::vector<Mail> mails; // one per conversation, in order

private:
    void serve();

    Options m_options;
    TempFolder m_folder { "tw-smtp" };
    std::string m_certificate;
    std::string m_key;
    ListeningSocket m_listener;
    std::atomic<int> m_client { -1 }; // the conversation's socket while one runs
    std::thread m_thread;
};

} // namespace tw::testsupport

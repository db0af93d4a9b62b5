/*
 * Plays the server side of one SMTP conversation on its own thread, line by line. The constructor
 * starts serve(), which waits for a client, answers its commands and fills the public fields as
 * they arrive. Those fields have no lock: read them only after Finish(), whose join makes the
 * thread's writes visible.
 */
#include "agentlibs/support/smtp/tests/SmtpListener.h"

#include <poll.h>
#include <sys/socket.h>

namespace tw::testsupport {

namespace {

// One line without its CR LF; false when the peer closed.
bool readLine(int socket, std::string& line)
{
    line.clear();
    char c = 0;
    while (receiveAll(socket, &c, 1)) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line += c;
    }
    return false;
}

bool reply(int socket, const std::string& text)
{
    const std::string line = text + "\r\n";
    return sendAll(socket, line.data(), line.size());
}

std::string argumentOf(const std::string& line)
{
    // Cuts at the first colon: "RCPT TO:<x>" gives "<x>", a line without a colon gives an empty
    // string.
    const std::size_t colon = line.find(':');
    return colon == std::string::npos ? std::string() : line.substr(colon + 1);
}

} // namespace

// The thread uses the listener and the fields at once, so the class must keep m_thread declared
// after them.
SmtpListener::SmtpListener()
    : m_listener(listenLoopback())
    , m_thread([this] { serve(); })
{
}

SmtpListener::~SmtpListener()
{
    Finish();
}

void SmtpListener::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

void SmtpListener::serve()
{
    // A test that never connects must not hang: wait for a client for a while.
    pollfd waiting { m_listener.socket.get(), POLLIN, 0 };
    if (poll(&waiting, 1, 20000) != 1)
        return;
    const UniqueFd client(accept(m_listener.socket.get(), nullptr, nullptr));
    if (!client.isValid() || !reply(client.get(), "220 localhost ESMTP test"))
        return;
    std::string line;
    while (readLine(client.get(), line)) {
        // A line shorter than four characters is taken whole. The comparison is case-sensitive:
        // "mail" falls to the last branch, answered with 250 but not recorded.
        const std::string verb = line.substr(0, 4);
        if (verb == "EHLO" || verb == "HELO") {
            reply(client.get(), "250 localhost");
        } else if (verb == "MAIL") {
            from = argumentOf(line);
            reply(client.get(), "250 OK");
        } else if (verb == "RCPT") {
            recipients.push_back(argumentOf(line));
            reply(client.get(), "250 OK");
        } else if (verb == "DATA") {
            reply(client.get(), "354 go on");
            while (readLine(client.get(), line) && line != ".")
                data += line + "\n";
            reply(client.get(), "250 queued");
        } else if (verb == "QUIT") {
            reply(client.get(), "221 bye");
            return;
        } else {
            reply(client.get(), "250 OK");
        }
    }
}

} // namespace tw::testsupport

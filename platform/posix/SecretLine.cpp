#include "platform/posix/SecretLine.h"

#include "platform/codec/TextCodec.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/WriteAll.h"

#include <termios.h>

namespace tw {

namespace {

// Turns echo off on a terminal for its life and puts the settings back
// after; does nothing where the descriptor is no terminal.
class EchoOff {
public:
    explicit EchoOff(int fd)
        : m_fd(fd)
        , m_terminal(::tcgetattr(fd, &m_saved) == 0)
    {
        if (!m_terminal)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(m_fd, TCSAFLUSH, &quiet);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    ~EchoOff()
    {
        if (m_terminal)
            ::tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }

    bool terminal() const { return m_terminal; }

private:
    int m_fd;
    termios m_saved {};
    bool m_terminal;
};

} // namespace

Result<std::string> readSecretLine(int input, int promptOutput, std::string_view prompt, const SecretLineTexts& texts)
{
    std::string line;
    bool answered = false;
    {
        const EchoOff echoOff(input);
        if (echoOff.terminal())
            writeAll(promptOutput, prompt);
        char c = 0;
        while (readFull(input, &c, 1) == 1) {
            answered = true;
            if (c == '\n')
                break;
            line += c;
        }
        // The typed line end was not echoed either.
        if (echoOff.terminal())
            writeAll(promptOutput, "\n");
    }
    if (!answered)
        return Status::error(std::string(texts.nothingRead));
    if (codec::startsWithUtf16Mark(line))
        return Status::error(std::string(texts.utf16Input));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return std::string(codec::withoutUtf8Mark(line));
}

} // namespace tw

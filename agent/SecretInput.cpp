#include "agent/SecretInput.h"

#include "platform/codec/TextCodec.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace tw::agent {

Result<std::string> ReadSecretLine(const std::string& prompt)
{
    termios saved {};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fputs(prompt.c_str(), stderr);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    if (!read && line.empty())
        return Status::error("Nothing was read from standard input");
    // Input redirected from a file saved on another system may begin with a
    // byte-order mark: a UTF-8 one is no part of the secret, and UTF-16 text
    // read as bytes would be stored as a different secret.
    if (codec::startsWithUtf16Mark(line))
        return Status::error("The standard input is UTF-16 text; save it as UTF-8");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return std::string(codec::withoutUtf8Mark(line));
}

} // namespace tw::agent

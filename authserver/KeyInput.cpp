/*
 * Reads one line of the standard input as a key, with the echo off while a terminal user types it.
 */
#include "authserver/KeyInput.h"

#include "platform/codec/TextCodec.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace tw::authserver {

Result<std::string> ReadKeyFromInput()
{
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios saved {};
    if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        std::fputs("Key: ", stderr);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    int c = std::fgetc(stdin);
    // A bare line end counts as an answer and gives an empty key; only an end of input before the
    // first character fails.
    const bool answered = c != EOF;
    for (; c != EOF && c != '\n'; c = std::fgetc(stdin))
        line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The Enter that ended the line was not echoed, so the cursor still stands behind the
        // prompt.
        std::fputs("\n", stderr);
    }
    if (!answered)
        return Status::error("No key was read from the standard input.");
    if (codec::startsWithUtf16Mark(line))
        return Status::error("The standard input is UTF-16 text; save it as UTF-8.");
    return std::string(codec::withoutUtf8Mark(line));
}

} // namespace tw::authserver

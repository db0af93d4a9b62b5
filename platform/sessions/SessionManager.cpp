/*
 * Checks a terminal name, opens the device below /dev and writes the text to it, with each failed
 * step returning its own Status.
 */
#include "platform/sessions/SessionManager.h"

#include "base/ControlCharacters.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::sessions {

Status WriteToTerminal(const std::string& tty, std::string_view text)
{
    // The prefix "/dev/" is added below, so "pts/0" passes while "/dev/tty1" does not. Refusing
    // ".." keeps a name such as "pts/../../x" from leading out of /dev.
    bool sound = !tty.empty() && tty.find("..") == std::string::npos && !tty.starts_with('/');
    for (const char c : tty)
        sound = sound && !IsControlCharacter(c);
    if (!sound)
        return Status::error("not a terminal name: " + tty, int(winerror::ERROR_INVALID_NAME));
    const std::string path = "/dev/" + tty;
    // The name itself must be the terminal: a link is not followed, and what
    // opens is written only when it is a terminal.
    UniqueFd terminal(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!terminal.isValid())
        return Status::error("cannot open " + path + ": " + std::strerror(errno), int(winerror::ErrorFromErrno(errno)));
    // Asks the open descriptor, not the path, so the answer holds for the very file written to
    // next.
    if (!::isatty(terminal.get()))
        return Status::error("not a terminal: " + path, int(winerror::ERROR_INVALID_NAME));
    if (!writeAll(terminal.get(), text))
        return Status::error(
            "cannot write " + path + ": " + std::strerror(errno), int(winerror::ErrorFromErrno(errno)));
    return Status::ok();
}

} // namespace tw::sessions

/*
 * Finds the running executable through the kernel's link and splits that path at its last slash
 * into folder and file name.
 */
#include "authserver/ProgramPath.h"

#include <climits>
#include <unistd.h>

namespace tw::authserver {

namespace {

std::string readExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink neither ends the text with a NUL nor reports truncation, so a full buffer counts as
    // failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace

CProgramPath::CProgramPath()
    : CProgramPath(readExecutablePath())
{
}

CProgramPath::CProgramPath(std::string fullPath)
    : m_fullPath(std::move(fullPath))
{
    const std::size_t slash = m_fullPath.rfind('/');
    if (slash == std::string::npos)
        return;
    m_folder = m_fullPath.substr(0, slash);
    m_fileName = m_fullPath.substr(slash + 1);
}

} // namespace tw::authserver

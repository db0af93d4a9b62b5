/*
 * Makes a uniquely named folder, offers file helpers whose names are taken relative to it, and
 * removes the whole tree in the destructor.
 */
#include "testing/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tw::testsupport {

TempFolder::TempFolder(const std::string& prefix)
{
    // An absolute prefix replaces the temporary folder here, as operator/ does with absolute
    // paths. mkdtemp then overwrites the six X in place, so the string holds the final path.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder for " + prefix);
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& name, const std::string& content) const
{
    std::filesystem::create_directories((m_path / name).parent_path());
    std::ofstream(m_path / name, std::ios::binary) << content;
}

std::string TempFolder::read(const std::string& name) const
{
    std::ifstream in(m_path / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempFolder::setAge(const std::string& name, std::chrono::seconds age) const
{
    const auto then = std::chrono::system_clock::now() - age;
    const timespec at { std::chrono::system_clock::to_time_t(then), 0 };
    const timespec times[2] { at, at };
    // A symbolic link is dated itself, not the file it points to.
    return ::utimensat(AT_FDCWD, file(name).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string TempFolder::makeFolder(const std::string& name) const
{
    std::filesystem::create_directories(m_path / name);
    return file(name);
}

} // namespace tw::testsupport

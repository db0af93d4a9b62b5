#pragma once
// CProgramPath: where the running server's executable lies. The server keeps
// its configuration file, log files and client files next to its program.

#include <string>

namespace tw::authserver {

class CProgramPath {
public:
    // Fills the three texts from /proc/self/exe. When the link cannot be read
    // all three stay empty; when the path holds no '/', only the full path is set.
    CProgramPath();
    // The same split applied to a given full path.
    explicit CProgramPath(std::string fullPath);

    // The executable's folder without its trailing '/': empty for a program in
    // the root folder, so that folder + "/" + name always joins right.
    const std::string& Folder() const { return m_folder; }
    // The executable's file name.
    const std::string& FileName() const { return m_fileName; }
    const std::string& FullPath() const { return m_fullPath; }

private:
    std::string m_folder;
    std::string m_fileName;
    std::string m_fullPath;
};

} // namespace tw::authserver

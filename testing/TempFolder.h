#pragma once
// A private folder (0700) under the temporary folder, removed with
// everything in it when the object goes away.

#include <chrono>
#include <filesystem>
#include <string>

namespace tw::testsupport {

class TempFolder {
public:
    // `prefix` starts the folder's name ("tw-agent" gives tw-agent-XXXXXX);
    // an absolute one places it elsewhere ("/dev/shm/tw" gives
    // /dev/shm/tw-XXXXXX).
    explicit TempFolder(const std::string& prefix = "tw-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The path of `name` inside the folder.
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    // Writes a file (and the folders above it) inside the folder.
    void write(const std::string& name, const std::string& content) const;
    // A file inside the folder; empty when it cannot be read.
    std::string read(const std::string& name) const;
    // Dates the file `name` (its access and modification times) `age` before
    // now; false when that fails.
    bool setAge(const std::string& name, std::chrono::seconds age) const;
    // `name` and the folders above it, created inside the folder; its path.
    std::string makeFolder(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

} // namespace tw::testsupport

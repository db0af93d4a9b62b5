#pragma once
// The process's current folder, given back when the object goes: a test
// that enters a folder, or runs code that does (the console enters its data
// folder), leaves a later test of the same process where it was and never
// in a folder removed meanwhile. Main thread only: the folder is the
// process's.

#include <filesystem>

namespace tw::testsupport {

class CurrentFolder {
public:
    CurrentFolder() = default;
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    // Makes `folder` the current folder (throws when it cannot be entered).
    void enter(const std::filesystem::path& folder) const;

private:
    std::filesystem::path m_previous = std::filesystem::current_path();
};

} // namespace tw::testsupport

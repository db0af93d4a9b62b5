#pragma once
// The settings of a program started with posix_spawn: in a process group of
// its own, no signal blocked and every signal at its default action,
// standard input, output and error on the given descriptors (/dev/null for
// -1), no other descriptor inherited, and the
// given working folder (a relative program path is taken from it).
//
// An object serves the posix_spawn calls made while it lives; it is used by
// one thread.

#include <spawn.h>

#include <string>
#include <vector>

namespace tw {

class SpawnSettings {
public:
    SpawnSettings(const std::string& folder, int output = -1, int errors = -1, int input = -1);
    ~SpawnSettings();
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// The argv or envp form of the texts, ending with a null pointer; valid while
// the texts are.
std::vector<char*> SpawnPointers(const std::vector<std::string>& texts);

} // namespace tw

#pragma once
// The settings of a program started with posix_spawn: in a process group of
// its own, no signal blocked and every signal at its default action,
// standard input, output and error on the given descriptors (/dev/null for
// -1), no other descriptor inherited but `passed` (when given) as descriptor
// kPassedDescriptor, and the given working folder (a relative program path
// is taken from it; empty: the starter's own). `passed` must not be one of
// 0 to 3.
//
// An object serves the posix_spawn calls made while it lives; it is used by
// one thread.

#include <spawn.h>

#include <string>
#include <vector>

namespace tw {

// The file actions and attributes of posix_spawn calls, empty from the
// start and destroyed with the object; a derived class fills them in.
class SpawnObjects {
public:
    SpawnObjects(const SpawnObjects&) = delete;
    SpawnObjects& operator=(const SpawnObjects&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

protected:
    SpawnObjects();
    ~SpawnObjects();

    posix_spawn_file_actions_t* actions() { return &m_actions; }
    posix_spawnattr_t* attributes() { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

class SpawnSettings : public SpawnObjects {
public:
    static constexpr int kPassedDescriptor = 3;

    SpawnSettings(const std::string& folder, int output = -1, int errors = -1, int input = -1, int passed = -1);
};

// Sets `attributes` to start a program with no signal blocked and every
// signal at its default, whatever its starter blocked or ignored, with the
// other posix_spawn `flags` given.
void SetDefaultSignals(posix_spawnattr_t& attributes, short flags = 0);

// Sets `attributes` to start a program in a session of its own with every
// signal blocked and at its default action, so that nothing sent to the
// starter's process group or session reaches it before it unblocks them.
void SetOwnSessionAllSignalsBlocked(posix_spawnattr_t& attributes);

// The argv or envp form of the texts, ending with a null pointer; valid while
// the texts are.
std::vector<char*> SpawnPointers(const std::vector<std::string>& texts);

} // namespace tw

// The run guard program (agent/RunCgroup.h): started once by an agent with
// the folder of its run groups and what to do with them once the agent is
// gone, both by position: "kill" where the agent starts its runs straight
// into their groups, which then have no keeper to end them should the agent
// die, "wait" where keepers end them. It waits for the agent to let go of
// its side of the pipe on descriptor 0, which the agent holds until it has
// removed its folder and which the system lets go of when the agent dies,
// however it dies. Then it kills (SIGKILL) every process left in the
// folder, or waits for the keepers to end theirs, until none is left, and
// removes the folder and the run groups in it. Like the keeper it links no
// C library (RunKeeperSystem.h, RunProgramStart.h) and reads no option.

#include "agent/RunKeeperSystem.h"
#include "agent/RunProgramStart.h"

namespace sys = tw::agent::keeper_system;

namespace tw::agent {
namespace run_guard_main {

// How long the guard waits for the processes it killed to end.
constexpr long kKilledLimit = 5000; // milliseconds
// How long it waits at most for a change of the folder before it looks again.
constexpr long kLookAgain = 1000; // milliseconds

// The text holds "populated 0", as cgroup.events does once no process is
// left in the group or below it.
bool saysEmpty(const char* text, long length)
{
    const char* wanted = "populated 0";
    for (long at = 0; at + 11 <= length; ++at) {
        long same = 0;
        while (same < 11 && text[at + same] == wanted[same])
            ++same;
        if (same == 11)
            return true;
    }
    return false;
}

bool folderEmpty(int events)
{
    char text[256];
    const long got = sys::ReadAt(events, text, sizeof text, 0);
    return got > 0 && saysEmpty(text, got);
}

bool isDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes the run groups in the folder; a group is a folder (the files of
// the folder itself cannot be removed and stay).
void removeGroups(int folder)
{
    constexpr unsigned char kFolderType = 4; // DT_DIR
    alignas(sys::DirectoryEntry) char entries[4096];
    for (long got; (got = sys::ReadDirectory(folder, entries, sizeof entries)) > 0;) {
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const sys::DirectoryEntry*>(entries + at);
            at += entry->length;
            if (entry->type == kFolderType && !isDot(entry->name))
                sys::RemoveFolder(folder, entry->name);
        }
    }
}

// The same texts.
bool same(const char* text, const char* other)
{
    for (; *text != '\0' && *text == *other; ++text, ++other) { }
    return *text == *other;
}

int guard(int argc, char** argv)
{
    if (argc != 3 || !(same(argv[2], "kill") || same(argv[2], "wait")))
        return 2;
    const bool kill = same(argv[2], "kill");
    char byte = 0;
    for (long got; (got = sys::Read(0, &byte, 1)) != 0;) {
        if (got < 0 && got != -EINTR)
            break;
    }
    const long folder = sys::Open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return 0; // the agent removed it
    const long events = sys::OpenAt(int(folder), "cgroup.events", O_RDONLY | O_CLOEXEC);
    if (kill) {
        const long order = sys::OpenAt(int(folder), "cgroup.kill", O_WRONLY | O_CLOEXEC);
        if (order >= 0)
            sys::Write(int(order), "1", 1);
    }
    // The folder's cgroup.events changes when its last process ends.
    for (long waited = 0; events >= 0 && !folderEmpty(int(events)) && (!kill || waited < kKilledLimit);) {
        sys::WaitForChange(int(events), kill ? 10 : kLookAgain);
        waited += 10;
    }
    removeGroups(int(folder));
    sys::RemoveFolder(AT_FDCWD, argv[1]);
    return 0;
}

} // namespace run_guard_main

int RunProgramMain(int argc, char** argv, char**)
{
    return run_guard_main::guard(argc, argv);
}

} // namespace tw::agent

#pragma once
// The module's Lotus Notes functions over QUENRA_LotusNotes, which is not
// built here: NotesInitialise loads it by name at every call (kept for the
// process) and looks its twelve functions up. Every other function returns
// the library function's result; while the latest NotesInitialise has not
// found them all it returns 0 with "Cannot load <function> from
// QUENRA_LotusNotes.dll". Arrays going in are joined with the byte 0xFF; an
// element holding 0xFF or a NUL fails with the invalid-parameter error.

#include <string>
#include <vector>

namespace tw::quenra::helperlibs {

class HelperLibraries;

inline constexpr std::size_t kNotesBuffer = 1024;

struct NotesOutcome {
    int result = 0;
    std::string error;
    std::string user; // NotesCreateUser
    std::vector<std::string> fields; // counted lists
    std::vector<std::string> values;
    std::vector<std::string> lines; // status lists and console lines
};

NotesOutcome NotesInitialise(HelperLibraries& libraries);
NotesOutcome NotesTerminate(HelperLibraries& libraries);
NotesOutcome NotesConnect(HelperLibraries& libraries, const std::string& server, const std::string& config,
    const std::string& identity, const std::string& password);
// The console text cut into lines at each CR (the LF after it skipped).
NotesOutcome NotesRemoteConsole(HelperLibraries& libraries, const std::string& server, const std::string& command);
NotesOutcome NotesGetAllUsers(HelperLibraries& libraries);
NotesOutcome NotesGetUser(HelperLibraries& libraries, const std::string& user);
NotesOutcome NotesGetAllGroups(HelperLibraries& libraries);
NotesOutcome NotesCreateUser(
    HelperLibraries& libraries, const std::vector<std::string>& fields, const std::vector<std::string>& values);
NotesOutcome NotesCreateGroup(HelperLibraries& libraries, const std::string& group, const std::string& description,
    const std::vector<std::string>& members);
NotesOutcome NotesModifyUser(HelperLibraries& libraries, const std::string& user,
    const std::vector<std::string>& fields, const std::vector<std::string>& values);
NotesOutcome NotesDeleteUser(HelperLibraries& libraries, const std::string& user);
NotesOutcome NotesDeleteUsers(HelperLibraries& libraries, const std::vector<std::string>& users);

// The status list's entries up to the first empty one after the first (an
// empty first entry is passed over).
std::vector<std::string> NotesStatusLines(const char* list);
// The console text's lines: each CR ends one and the character after it is
// skipped; a CR just before the end ends the text; the rest is the last line.
std::vector<std::string> NotesConsoleLines(const char* text);

} // namespace tw::quenra::helperlibs

/*
 * Runs Notes user, group and console operations through a table of entry points kept in the
 * caller's HelperLibraries object. NotesInitialise must have filled that table; each operation
 * then looks up its export, makes the call and copies what comes back into a NotesOutcome. Vectors
 * travel to the library as one text joined by a separator byte, together with a count. Lists and
 * status texts that the library allocates are copied and then released through its own free
 * function, while its error texts are copied only. Unlike the initialiser, the operations store
 * the library's return value as it comes.
 */
#include "agentmodule/src/helperlibs/NotesCalls.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace notes_calls {

using Entry = HelperLibraries::NotesEntry;

using Terminate = int (*)();
using Connect = int (*)(const char*, const char*, const char*, const char*, char**);
using RemoteConsole = int (*)(const char*, const char*, char**, char*);
using ListAllUsers = int (*)(int, int*, char**, char**, char**);
using ListUser = int (*)(int, const char*, int*, char**, char**, char**);
using GetList = int (*)(const char*, int*, char**, char**, char**);
using CreateUser = int (*)(int, const char*, const char*, char*, char**, char**);
using CreateGroup = int (*)(const char*, const char*, int, const char*, char**, char**);
using ModifyUser = int (*)(const char*, int, const char*, const char*, char**, char**);
using DeleteUser = int (*)(const char*, char**);
using DeleteUsers = int (*)(const char*, int, char**, char**);
using FreeString = void (*)(char*);

// The entry as `Function`, or null (with the outcome's text set) while it
// cannot be called.
template <typename Function> Function entry(HelperLibraries& libraries, Entry which, NotesOutcome& outcome)
{
    // A ready table has no null entries, since NotesInitialise checks them all before setting the
    // flag. The message names the export wanted now, even if the last NotesInitialise failed over
    // another one or over the library itself.
    const HelperLibraries::NotesTable& table = libraries.notes();
    if (table.ready && table.entries[which] != nullptr)
        return reinterpret_cast<Function>(table.entries[which]);
    outcome.error = "Cannot load " + std::string(HelperLibraries::kNotesEntries[which]) + " from QUENRA_LotusNotes.dll";
    return nullptr;
}

// The byte that joins the elements of the arrays the library is given.
constexpr char kListSeparator = '\xFF';

// The library would read a text with a NUL byte only up to the NUL, as
// another server, user or command, and a list entry would end its list; an
// entry holding the byte that joins the entries would reach it as two
// fields, values, members or users. Such a call fails with the
// invalid-parameter error.
bool refused(NotesOutcome& outcome, Entry which, std::initializer_list<std::string_view> texts,
    std::initializer_list<const std::vector<std::string>*> lists = {})
{
    // True means the caller must return at once, with the error text already set. `texts` are
    // checked for NULs only, as they are passed singly; list elements are also checked for the
    // separator. With {"a\xFFb"} the library would be told of one element but find two.
    if (ArePathTexts(texts, lists) && std::all_of(lists.begin(), lists.end(), [](const auto* list) {
            return AreListEntries(*list, kListSeparator);
        }))
        return false;
    outcome.error = FormatErrorText(winerror::ERROR_INVALID_PARAMETER, HelperLibraries::kNotesEntries[which]).text;
    return true;
}

// Callers have already obtained an entry from the ready table, so the free function is present and
// is called without a test.
void release(HelperLibraries& libraries, char* list)
{
    reinterpret_cast<FreeString>(libraries.notes().entries[HelperLibraries::NotesFreeStringEntry])(list);
}

// The library's error text is its own: copied, never handed back.
std::string errorText(const char* error)
{
    // A null pointer means no error text and becomes an empty string; building a std::string from
    // null would be undefined.
    return error != nullptr ? std::string(error) : std::string();
}

std::string joined(const std::vector<std::string>& texts)
{
    // The separator goes between elements only: {"a", "b"} becomes "a\xFFb". An empty vector and a
    // vector holding one empty text both give "", so the count sent alongside is what tells them
    // apart.
    std::string text;
    for (std::size_t i = 0; i < texts.size(); ++i)
        text.append(i == 0 ? std::string() : std::string(1, kListSeparator)).append(texts[i]);
    return text;
}

int count(const std::vector<std::string>& texts)
{
    return static_cast<int>(texts.size());
}

void takeCounted(HelperLibraries& libraries, NotesOutcome& outcome, int count, char* fields, char* values)
{
    // Fields and values are two separate runs of NUL-ended texts, walked in step. With count 2,
    // fields "a", "b" and values "1", "" give the pairs a/1 and b/empty; an empty value still
    // takes up its one NUL, so `count`, not an empty text, ends the walk.
    const char* field = fields;
    const char* value = values;
    for (int i = 0; i < count && field != nullptr && value != nullptr; ++i) {
        outcome.fields.emplace_back(field);
        field += outcome.fields.back().size() + 1;
        outcome.values.emplace_back(value);
        value += outcome.values.back().size() + 1;
    }
    // Released after the copying, and also when the walk was skipped because one of the two lists
    // is null.
    release(libraries, fields);
    release(libraries, values);
}

// Runs a call that answers a counted list of fields and values, and takes
// its result, error text and list into `outcome`.
template <typename Call> void takeCountedCall(HelperLibraries& libraries, NotesOutcome& outcome, Call call)
{
    // Starting from 0 and null means that a call which sets none of them yields no pairs and an
    // empty error. The lambdas passed as `call` add the arguments that differ between the exports.
    int count = 0;
    char* fields = nullptr;
    char* values = nullptr;
    char* error = nullptr;
    outcome.result = call(&count, &fields, &values, &error);
    outcome.error = errorText(error);
    takeCounted(libraries, outcome, count, fields, values);
}

void takeStatus(HelperLibraries& libraries, NotesOutcome& outcome, char* status)
{
    // No status means `lines` stays as it was and there is nothing to release.
    if (status == nullptr)
        return;
    outcome.lines = NotesStatusLines(status);
    release(libraries, status);
}

} // namespace notes_calls

std::vector<std::string> NotesStatusLines(const char* list)
{
    std::vector<std::string> lines;
    // Each turn copies one entry, moves to its NUL and lets the loop's increment step over it.
    // "a", "b" and a further NUL give {a, b}. An empty entry ends the list except at the very
    // start, where it is skipped; so a list without entries must hold two NULs. A null `list`
    // gives no lines.
    for (const char* at = list; at != nullptr; ++at) {
        const std::string entry(at);
        if (entry.empty() && at != list)
            break;
        if (!entry.empty())
            lines.push_back(entry);
        at += entry.size();
    }
    return lines;
}

std::vector<std::string> NotesConsoleLines(const char* text)
{
    std::vector<std::string> lines;
    std::string line;
    // `text` must not be null; NotesRemoteConsole tests that first. Lines are cut at a carriage
    // return, and a line feed without one stays inside its line.
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at != '\r') {
            line += *at;
            continue;
        }
        lines.push_back(line);
        line.clear();
        // A carriage return as the last byte closes the text: "a\r" gives {a}. Stepping further
        // would carry the loop past the NUL.
        if (at[1] == '\0')
            return lines;
        // Passes over the second byte of the line break. "a\r\nb" gives {a, b}, and "a\r\n" gives
        // {a, ""}, because the push after the loop adds what follows the last break even when it
        // is empty.
        ++at;
    }
    lines.push_back(line);
    return lines;
}

NotesOutcome NotesInitialise(HelperLibraries& libraries)
{
    HelperLibraries::NotesTable& table = libraries.notes();
    NotesOutcome outcome;
    // The entry points outlive the local `library`, which is why the load asks for process
    // lifetime.
    auto library = libraries.loader().load("QUENRA_LotusNotes.dll", loader::LibraryLifetime::Process);
    if (!library) {
        // Only the flag is cleared; pointers from an earlier load may remain in the table but can
        // no longer be reached through `entry`.
        table.ready = false;
        outcome.error
            = FormatErrorText(static_cast<std::uint32_t>(library.status().code()), "Loading QUENRA_LotusNotes.dll")
                  .text;
        return outcome;
    }
    // The table is refilled completely before the check, which then reports the first missing
    // export in the order of kNotesEntries.
    for (std::size_t i = 0; i < HelperLibraries::NotesEntryCount; ++i)
        table.entries[i] = library->entryPoint(HelperLibraries::kNotesEntries[i]);
    for (std::size_t i = 0; i < HelperLibraries::NotesEntryCount; ++i)
        if (table.entries[i] == nullptr) {
            table.ready = false;
            outcome.error
                = "Cannot load " + std::string(HelperLibraries::kNotesEntries[i]) + " from QUENRA_LotusNotes.dll";
            return outcome;
        }
    table.ready = true;
    outcome.result = 1;
    return outcome;
}

NotesOutcome NotesTerminate(HelperLibraries& libraries)
{
    // The table is left ready afterwards, so later operations still reach the library without
    // another NotesInitialise.
    NotesOutcome outcome;
    if (const auto function
        = notes_calls::entry<notes_calls::Terminate>(libraries, HelperLibraries::NotesTerminateEntry, outcome))
        outcome.result = function();
    return outcome;
}

NotesOutcome NotesConnect(HelperLibraries& libraries, const std::string& server, const std::string& config,
    const std::string& identity, const std::string& password)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::Connect>(libraries, HelperLibraries::NotesConnectEntry, outcome);
    if (function == nullptr)
        return outcome;
    // The lookup comes first, so while the table is not ready the caller learns of the missing
    // export and not of a bad argument.
    if (notes_calls::refused(outcome, HelperLibraries::NotesConnectEntry, { server, config, identity, password }))
        return outcome;
    char* error = nullptr;
    outcome.result = function(server.c_str(), config.c_str(), identity.c_str(), password.c_str(), &error);
    outcome.error = notes_calls::errorText(error);
    return outcome;
}

NotesOutcome NotesRemoteConsole(HelperLibraries& libraries, const std::string& server, const std::string& command)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::RemoteConsole>(libraries, HelperLibraries::NotesRemoteConsoleEntry, outcome);
    if (function == nullptr)
        return outcome;
    if (notes_calls::refused(outcome, HelperLibraries::NotesRemoteConsoleEntry, { server, command }))
        return outcome;
    char* console = nullptr;
    // This export writes its error into a buffer of ours instead of handing out a pointer. The
    // last byte is set to NUL after the call so that reading it as text cannot run past the end.
    std::array<char, kNotesBuffer> error {};
    outcome.result = function(server.c_str(), command.c_str(), &console, error.data());
    error.back() = '\0';
    outcome.error = error.data();
    if (console != nullptr) {
        // Console output is taken whatever the result was, and copied before the library's text is
        // released.
        outcome.lines = NotesConsoleLines(console);
        notes_calls::release(libraries, console);
    }
    return outcome;
}

NotesOutcome NotesGetAllUsers(HelperLibraries& libraries)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::ListAllUsers>(libraries, HelperLibraries::NotesListAllUsersEntry, outcome);
    if (function == nullptr)
        return outcome;
    // The lambda captures `function` by reference, which is sound because takeCountedCall runs it
    // before returning and does not keep it.
    notes_calls::takeCountedCall(libraries, outcome, [&](int* count, char** fields, char** values, char** error) {
        return function(1, count, fields, values, error);
    });
    return outcome;
}

NotesOutcome NotesGetUser(HelperLibraries& libraries, const std::string& user)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::ListUser>(libraries, HelperLibraries::NotesListUserEntry, outcome);
    if (function == nullptr)
        return outcome;
    notes_calls::takeCountedCall(libraries, outcome, [&](int* count, char** fields, char** values, char** error) {
        return function(1, user.c_str(), count, fields, values, error);
    });
    return outcome;
}

NotesOutcome NotesGetAllGroups(HelperLibraries& libraries)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::GetList>(libraries, HelperLibraries::NotesGetListEntry, outcome);
    if (function == nullptr)
        return outcome;
    // Groups come from the general list export, chosen by the fixed name "Groups", and arrive as
    // the same counted fields and values as users.
    notes_calls::takeCountedCall(libraries, outcome, [&](int* count, char** fields, char** values, char** error) {
        return function("Groups", count, fields, values, error);
    });
    return outcome;
}

NotesOutcome NotesCreateUser(
    HelperLibraries& libraries, const std::vector<std::string>& fields, const std::vector<std::string>& values)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::CreateUser>(libraries, HelperLibraries::NotesCreateUserEntry, outcome);
    if (function == nullptr)
        return outcome;
    if (notes_calls::refused(outcome, HelperLibraries::NotesCreateUserEntry, {}, { &fields, &values }))
        return outcome;
    std::array<char, kNotesBuffer> user {};
    char* status = nullptr;
    char* error = nullptr;
    // Only the number of fields is sent, so `values` has to hold one element per field in the same
    // order. {"A", "B"} with {"1", "2"} goes out as 2, "A\xFFB" and "1\xFF2". The joined texts are
    // temporaries that live until the call has returned, so the library may read them only during
    // it.
    outcome.result = function(notes_calls::count(fields), notes_calls::joined(fields).c_str(),
        notes_calls::joined(values).c_str(), user.data(), &status, &error);
    // `user` is filled by the library; ending it here bounds the copy into the outcome, which is
    // made whatever the result.
    user.back() = '\0';
    outcome.user = user.data();
    outcome.error = notes_calls::errorText(error);
    notes_calls::takeStatus(libraries, outcome, status);
    return outcome;
}

NotesOutcome NotesCreateGroup(HelperLibraries& libraries, const std::string& group, const std::string& description,
    const std::vector<std::string>& members)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::CreateGroup>(libraries, HelperLibraries::NotesCreateGroupEntry, outcome);
    if (function == nullptr)
        return outcome;
    // Group and description are checked as single texts, the members as a list; an empty member
    // list passes and goes out as count 0 with an empty text.
    if (notes_calls::refused(outcome, HelperLibraries::NotesCreateGroupEntry, { group, description }, { &members }))
        return outcome;
    char* status = nullptr;
    char* error = nullptr;
    outcome.result = function(group.c_str(), description.c_str(), notes_calls::count(members),
        notes_calls::joined(members).c_str(), &status, &error);
    outcome.error = notes_calls::errorText(error);
    notes_calls::takeStatus(libraries, outcome, status);
    return outcome;
}

NotesOutcome NotesModifyUser(HelperLibraries& libraries, const std::string& user,
    const std::vector<std::string>& fields, const std::vector<std::string>& values)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::ModifyUser>(libraries, HelperLibraries::NotesModifyUserEntry, outcome);
    if (function == nullptr)
        return outcome;
    if (notes_calls::refused(outcome, HelperLibraries::NotesModifyUserEntry, { user }, { &fields, &values }))
        return outcome;
    char* status = nullptr;
    char* error = nullptr;
    // Unlike NotesCreateUser, the user's name comes first and the count second.
    outcome.result = function(user.c_str(), notes_calls::count(fields), notes_calls::joined(fields).c_str(),
        notes_calls::joined(values).c_str(), &status, &error);
    outcome.error = notes_calls::errorText(error);
    notes_calls::takeStatus(libraries, outcome, status);
    return outcome;
}

NotesOutcome NotesDeleteUser(HelperLibraries& libraries, const std::string& user)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::DeleteUser>(libraries, HelperLibraries::NotesDeleteUserEntry, outcome);
    if (function == nullptr)
        return outcome;
    char* error = nullptr;
    // There is no status list for a single deletion, so only the result and the error text are
    // filled.
    outcome.result = function(user.c_str(), &error);
    outcome.error = notes_calls::errorText(error);
    return outcome;
}

NotesOutcome NotesDeleteUsers(HelperLibraries& libraries, const std::vector<std::string>& users)
{
    NotesOutcome outcome;
    const auto function
        = notes_calls::entry<notes_calls::DeleteUsers>(libraries, HelperLibraries::NotesDeleteUsersEntry, outcome);
    if (function == nullptr)
        return outcome;
    if (notes_calls::refused(outcome, HelperLibraries::NotesDeleteUsersEntry, {}, { &users }))
        return outcome;
    char* status = nullptr;
    char* error = nullptr;
    // Here the joined list comes before its count, the reverse of the other list calls. The status
    // lines are taken even when the result reports a failure.
    outcome.result = function(notes_calls::joined(users).c_str(), notes_calls::count(users), &status, &error);
    outcome.error = notes_calls::errorText(error);
    notes_calls::takeStatus(libraries, outcome, status);
    return outcome;
}

} // namespace tw::quenra::helperlibs

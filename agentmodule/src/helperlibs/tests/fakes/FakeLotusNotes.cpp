// A stand-in for the Lotus Notes support library with canned answers; built
// without NotesGetList when TW_FAKE_WITHOUT_GETLIST is defined. NotesTerminate
// answers how many texts were handed back to NotesFreeString so far.

#include <cstdlib>
#include <cstring>
#include <string>

// Echoes arguments back or answers with fixed texts, so a test can see what reached the library.
// Console, field, value and status texts are allocated by copy() or list() and belong to the
// caller, who gives them back through NotesFreeString. Each non-null text given back raises one
// counter, which NotesTerminate returns. The error texts set through a char** are string literals
// and must not go to NotesFreeString.
#define TW_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace fake_lotus_notes {

// Nothing sets this back, so it adds up over all calls into one loaded copy of the library.
int freed = 0;

char* copy(const std::string& text)
{
    char* result = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(result, text.data(), text.size());
    result[text.size()] = '\0';
    return result;
}

// `entries` each ended by NUL: the texts as they are (with their NULs).
char* list(const std::string& entries)
{
    // The size is the string's own, not strlen's, so inner NULs survive. The NUL added at the end
    // closes the list with an empty entry: "x\0" is stored as x, NUL, NUL.
    char* result = static_cast<char*>(std::malloc(entries.size() + 1));
    std::memcpy(result, entries.data(), entries.size());
    result[entries.size()] = '\0';
    return result;
}

} // namespace fake_lotus_notes

using namespace std::string_literals;

TW_FAKE_EXPORT int NotesConnect(const char* server, const char*, const char*, const char*, char** error)
{
    if (std::strcmp(server, "srv") == 0)
        return 1;
    *error = const_cast<char*>("no such server");
    return 0;
}

TW_FAKE_EXPORT int NotesRemoteConsole(const char*, const char* command, char** console, char* error)
{
    *console = fake_lotus_notes::copy(command);
    // Written on success too; the caller's buffer needs 13 bytes with the NUL.
    std::strcpy(error, "console done");
    return 1;
}

TW_FAKE_EXPORT int NotesListAllUsers(int, int* count, char** fields, char** values, char**)
{
    *count = 2;
    *fields = fake_lotus_notes::list("FirstName\0LastName\0"s);
    *values = fake_lotus_notes::list("Ann\0Lee\0"s);
    return 1;
}

// Fails but still fills both lists, so a caller has texts to free on this path as well. The user
// "negative" gives a count of -3.
TW_FAKE_EXPORT int NotesListUser(int, const char* user, int* count, char** fields, char** values, char** error)
{
    *count = std::strcmp(user, "negative") == 0 ? -3 : 0;
    *fields = fake_lotus_notes::list("x\0"s);
    *values = fake_lotus_notes::list("y\0"s);
    *error = const_cast<char*>("no such user");
    return 0;
}

#ifndef TW_FAKE_WITHOUT_GETLIST
TW_FAKE_EXPORT int NotesGetList(const char* kind, int* count, char** fields, char** values, char**)
{
    *count = 1;
    *fields = fake_lotus_notes::list("ListName\0"s);
    *values = fake_lotus_notes::list(std::string(kind) + "\0"s);
    return 1;
}
#endif

TW_FAKE_EXPORT int NotesCreateUser(int count, const char* fields, const char* values, char* user, char** status, char**)
{
    // Only the first entry of each list is echoed, as appending a char pointer stops at its NUL:
    // count 2 with "A\0B\0" and "1\02\0" gives "2:A/1".
    std::strcpy(user, (std::to_string(count) + ":" + fields + "/" + values).c_str());
    *status = fake_lotus_notes::list("\0first\0second\0\0"s);
    // Begins with an empty entry, so a reader that stops at the first empty text misses "first"
    // and "second".
    return 1;
}

TW_FAKE_EXPORT int NotesCreateGroup(
    const char* group, const char*, int count, const char* members, char** status, char**)
{
    *status = fake_lotus_notes::list(std::string(group) + "\0"s + std::to_string(count) + "\0"s + members + "\0\0"s);
    return 1;
}

TW_FAKE_EXPORT int NotesModifyUser(const char* user, int count, const char*, const char*, char** status, char**)
{
    *status = fake_lotus_notes::list(std::string(user) + "\0"s + std::to_string(count) + "\0\0"s);
    return 1;
}

TW_FAKE_EXPORT int NotesDeleteUser(const char*, char**)
{
    return 1;
}

TW_FAKE_EXPORT int NotesDeleteUsers(const char* users, int count, char** status, char**)
{
    *status = fake_lotus_notes::list(std::to_string(count) + "\0"s + users + "\0\0"s);
    return 1;
}

TW_FAKE_EXPORT void NotesFreeString(char* text)
{
    if (text != nullptr)
        ++fake_lotus_notes::freed;
    std::free(text);
}

TW_FAKE_EXPORT int NotesTerminate()
{
    return fake_lotus_notes::freed;
}

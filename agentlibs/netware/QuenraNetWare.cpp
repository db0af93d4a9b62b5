/*
 * Exposes the library as plain C functions over one shared state. Each export turns its C
 * arguments into the types the C++ code takes, calls the matching function or CNetWareLibrary
 * method and passes the result back. Input strings go through text(), while output buffers are
 * handed on as they are.
 */
#include "agentlibs/netware/QuenraNetWare.h"

#include <cstdlib>
#include <string_view>

#include "agentlibs/netware/CNetWareLibrary.h"
#include "agentlibs/netware/NetWareAccounts.h"
#include "agentlibs/netware/NetWareAttributes.h"
#include "agentlibs/netware/NetWareErrorText.h"

namespace {

using namespace tw::agentlibs::netware;

// The one library state of the process: the C interface has no handle.
CNetWareLibrary& library()
{
    // The state is built on the first export that needs it and then kept for the process. C++
    // guards only this construction against concurrent calls, not the use of the state afterwards.
    static CNetWareLibrary state(MakeNetWareClient());
    return state;
}

// Building a string_view from a null pointer is undefined, so null becomes an empty text here. The
// view does not copy: the caller's string must stay valid during the call.
std::string_view text(const char* value)
{
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

extern "C" {

int NWLibInit(void)
{
    return library().Init();
}

int NWLibConnect(int mode)
{
    return library().Connect(mode);
}

int NWLibLogin(
    int mode, int useClient, int nameType, const char* resource, const char* name, const char* password, char* error)
{
    return library().Login(mode, useClient != 0, nameType, text(resource), text(name), text(password), error);
}

int NWLibLogout(char* error)
{
    return library().Logout(error);
}

void NWLibErrorText(int code, char* text)
{
    // The parameter `text` hides the helper of that name here. No library state is touched, so
    // this works before NWLibInit.
    WriteErrorText(text, NetWareResultText(code));
}

void NWGetLastError(char* text)
{
    WriteErrorText(text, library().LastErrorText());
}

void NWLibFreeString(char* list)
{
    // GetUserFields hands out memory that is to be released with std::free, so this must stay in
    // step with how the list is allocated.
    std::free(list);
}

int NWLibGetAllObjects(int kind, char* list, int capacity, char* error)
{
    // A negative capacity cast directly to size_t would become a huge one, so it is passed as 0.
    return GetAllObjects(library(), kind, list, capacity > 0 ? static_cast<std::size_t>(capacity) : 0, error);
}

int NWLibAddUserToGroup(const char* user, const char* group, char* error)
{
    return AddUserToGroup(library(), text(user), text(group), error);
}

int NWLibRemoveUserFromGroup(const char* user, const char* group, char* error)
{
    return RemoveUserFromGroup(library(), text(user), text(group), error);
}

int NWLibCreateUser(const char* user, const char* surname, char* error)
{
    return CreateUser(library(), text(user), text(surname), error);
}

int NWLibCreateGroup(const char* group, char* error)
{
    return CreateGroup(library(), text(group), error);
}

int NWLibDeleteUser(const char* user, char* error)
{
    return DeleteUser(library(), text(user), error);
}

int NWLibDeleteGroup(const char* group, char* error)
{
    return DeleteGroup(library(), text(group), error);
}

int NWLibChangePassword(const char* user, const char* oldPassword, const char* newPassword)
{
    return ChangePassword(library(), text(user), text(oldPassword), text(newPassword));
}

int NWLibSetUserLoginStatus(const char* user, int enable, char* error)
{
    return SetUserLoginStatus(library(), text(user), enable != 0, error);
}

int NWLibGetUserField(const char* object, const char* attribute, char* value)
{
    return GetUserField(library(), text(object), text(attribute), value);
}

int NWLibGetUserFields(const char* object, char** list, int* pairs, char* error)
{
    // The count is taken in a local because the C interface uses int and the library an unsigned
    // 32-bit number.
    std::uint32_t count = 0;
    const int result = GetUserFields(library(), text(object), list, &count, error);
    // Without access the caller's `pairs` stays untouched, like `list`. After other failures it is
    // still written, since the partial list needs its count.
    if (result != kNoAccess && pairs != nullptr)
        *pairs = static_cast<int>(count);
    return result;
}

int NWLibSetField(const char* object, const char* attribute, const char* value, char* error)
{
    // A null `value` arrives as an empty text and is still an overwrite; removing the attribute is
    // left to NWLibClearField.
    return SetField(library(), text(object), text(attribute), text(value), error);
}

int NWLibClearField(const char* object, const char* attribute, char* error)
{
    return ClearField(library(), text(object), text(attribute), error);
}

} // extern "C"

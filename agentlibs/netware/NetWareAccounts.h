#pragma once
// Users and groups of the connection CNetWareLibrary holds: in bindery mode
// through the bindery calls, in directory mode through the directory calls
// on the library's context. Any other mode answers kNoAccess (5). Directory
// failures write step-labelled texts into `error` (kErrorBufferSize bytes).

#include <cstddef>
#include <string_view>

#include "agentlibs/netware/CNetWareLibrary.h"

namespace tw::agentlibs::netware {

// Kind 0 file servers (bindery only), 2 users, 3 groups: the names joined by
// commas into `list`, cut after the last whole name that fits `capacity`.
// A list cut short answers kLibraryFailure (4) with ERR_BUFFER_FULL as the
// last result and in `error`, keeping the names that fit.
int GetAllObjects(CNetWareLibrary& library, int kind, char* list, std::size_t capacity, char* error);
int AddUserToGroup(CNetWareLibrary& library, std::string_view user, std::string_view group, char* error);
int RemoveUserFromGroup(CNetWareLibrary& library, std::string_view user, std::string_view group, char* error);
int CreateUser(CNetWareLibrary& library, std::string_view user, std::string_view surname, char* error);
int CreateGroup(CNetWareLibrary& library, std::string_view group, char* error);
int DeleteUser(CNetWareLibrary& library, std::string_view user, char* error);
int DeleteGroup(CNetWareLibrary& library, std::string_view group, char* error);
int ChangePassword(
    CNetWareLibrary& library, std::string_view user, std::string_view oldPassword, std::string_view newPassword);
int SetUserLoginStatus(CNetWareLibrary& library, std::string_view user, bool enable, char* error);

} // namespace tw::agentlibs::netware

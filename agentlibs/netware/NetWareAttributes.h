#pragma once
// Attributes of directory objects, directory mode only: in any other mode
// the reads answer kNoAccess (5) and leave their outputs, the changes write
// "Not Supported" and answer 5.

#include <cstdint>
#include <string_view>

#include "agentlibs/netware/CNetWareLibrary.h"

namespace tw::agentlibs::netware {

// The value buffer of NWLibGetUserField, which has no capacity argument,
// is the module's: 65,536 bytes.
inline constexpr std::size_t kValueBufferSize = 65536;

// Every value of every attribute with a field type as a name and value pair,
// "Home Directory" as its Volume and Path pairs; `list` gets a list of NUL
// ended entries and one more NUL (released with std::free), also after a
// failure, and `pairs` the number of pairs.
int GetUserFields(CNetWareLibrary& library, std::string_view object, char** list, std::uint32_t* pairs, char* error);
// The values of one attribute (name compared ignoring case) joined by commas
// into `value` (kValueBufferSize bytes), also after a failure.
int GetUserField(CNetWareLibrary& library, std::string_view object, std::string_view attribute, char* value);
int SetField(
    CNetWareLibrary& library, std::string_view object, std::string_view attribute, std::string_view text, char* error);
int ClearField(CNetWareLibrary& library, std::string_view object, std::string_view attribute, char* error);

} // namespace tw::agentlibs::netware

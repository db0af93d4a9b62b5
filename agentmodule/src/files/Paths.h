#pragma once
// The paths a script asks for: short names, the current folder, the
// executable's folder and the per-user application folder. There are no
// 8.3 names on this system: a path's short name is the path itself.
// Thread-safe.

#include <string>

namespace tw::quenra::files {

// True with `out` = `in` when the path exists; false with an empty `out`
// and `error` = FormatErrorText(<the Windows code of the failure>,
// "::GetShortPathName()") when it does not. `error` is left alone on success.
bool GetShortPathName(const std::string& in, std::string& out, std::string& error);

// %NAME% references expanded from the environment (unknown names stay as
// written); the characters needed with the terminator. An expansion that
// needs more than 4,096 characters is cut to 4,095 bytes.
int ExpandEnvironmentStrings(const std::string& input, std::string& output);

// The process's current folder; empty when it cannot be read.
std::string CurrentDirectory();

// The folder of the running program (/proc/self/exe) without a trailing "/".
std::string GetExecutableDirectory();

// The per-user folder <data folder>/<company>/<product>, created
// (ODBCGetPersonalFolder); false with an empty path when the library refuses.
bool GetApplicationPath(const std::string& company, const std::string& product, std::string& path);

} // namespace tw::quenra::files

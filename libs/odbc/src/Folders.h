#pragma once
// Folder creation for the file exports.

#include <string>

namespace tw::odbc {

// Creates every missing folder that `path` names up to one of its "/"s after
// the first character ("/a/b/c" creates /a and /a/b; "/a/b/" also /a/b).
// False with the folder that could not be made in `failed`.
bool createMissingFolders(const std::string& path, std::string& failed, unsigned mode = 0777);

} // namespace tw::odbc

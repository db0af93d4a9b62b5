#pragma once
// Paths that clients name must stay inside a folder: the options cache, or
// the base folder of the ODBC proxy's file operations.

#include <filesystem>
#include <string_view>

namespace tw::authserver {

// The canonical form of `path` (a relative path is taken from `base`):
// absolute, with "." and ".." parts resolved and the symbolic links of the
// parts that exist followed.
std::filesystem::path CanonicalPath(const std::filesystem::path& base, const std::filesystem::path& path);

// True when canonical `path` is canonical `folder` or lies below it, compared
// part by part.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder);

// True when the text is relative and has no ".." part; '/' and '\' both
// separate parts.
bool IsDownwardPath(std::string_view text);

} // namespace tw::authserver

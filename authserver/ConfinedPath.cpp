/*
 * Resolves paths to a canonical form and tests whether one lies inside another. IsInside compares
 * what it is given, so both arguments must go through CanonicalPath first. IsDownwardPath looks at
 * the text alone and knows nothing of symbolic links.
 */
#include "authserver/ConfinedPath.h"

#include <algorithm>

namespace tw::authserver {

std::filesystem::path CanonicalPath(const std::filesystem::path& base, const std::filesystem::path& path)
{
    std::error_code ignored;
    const std::filesystem::path joined = path.is_absolute() ? path : base / path;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(joined, ignored);
    // An empty result means the file system lookup failed; the path is then tidied as text,
    // without following links.
    if (canonical.empty())
        canonical = joined.lexically_normal();
    // "folder/" and "folder" name the same place.
    if (!canonical.has_filename() && canonical.has_parent_path() && canonical != canonical.root_path())
        canonical = canonical.parent_path();
    return canonical;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    // Comparing whole parts keeps "/data/opt2" out of "/data/opt", which a comparison of
    // characters would let in.
    const auto mismatch = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return mismatch.first == folder.end();
}

bool IsDownwardPath(std::string_view text)
{
    if (!text.empty() && (text.front() == '/' || text.front() == '\\'))
        return false;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("/\\", start), text.size());
        // The whole part must equal "..", so "..name" passes while "a\..\b" is refused. Empty text
        // passes.
        if (text.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace tw::authserver

#pragma once
// Folders only the current user may enter, for temporary files.

#include "base/Result.h"

#include <QString>

namespace tw {

// Creates `path` (its parent must exist) with mode 0700, or accepts an
// existing one that is a real folder, not a symbolic link, owned by the
// current user; wider permissions on it are narrowed to 0700. Fails for
// anything else, so nobody can prepare the folder for us.
Status EnsurePrivateFolder(const QString& path);

} // namespace tw

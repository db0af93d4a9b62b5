#pragma once
// A store's folder made on its first use, on a machine where the data folder
// above it may not exist yet either.

#include <filesystem>

#include "base/Result.h"

namespace tw {

// Makes `folder` and each of its missing parents with mode 0700; folders
// already there are left as they are. A failure's status code is the errno.
Status makePrivateFolders(const std::filesystem::path& folder);

} // namespace tw

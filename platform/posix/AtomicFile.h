#pragma once
// Replacing a file whole: the text goes to a temporary file in the same
// folder, is flushed to disk, gets its mode, and is renamed over the file,
// so readers see the old or the new file, never a mix. A failure leaves the
// old file and no temporary one; its status code is the errno.

#include <filesystem>
#include <string_view>

#include <sys/types.h>

#include "base/Result.h"

namespace tw {

Status writeFileAtomically(const std::filesystem::path& file, std::string_view text, mode_t mode);

} // namespace tw

#pragma once
// Replacing a file whole: the text goes to a temporary file in the same
// folder, gets its mode, is flushed to disk, and is renamed over the file,
// so readers see the old or the new file, never a mix. A failure leaves the
// old file and no temporary one; its status code is the errno.
//
// A regular file replaced keeps its owner and group where the writer may
// give them, and the new file gets no right the old one lacked: its mode is
// `mode` masked by the old file's (group rights only with the old group).

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "base/Result.h"

namespace tw {

// Unflushed skips the flush, for a cache that is made again when lost: a
// write that fails still leaves the old file whole, but a power cut may
// leave an empty one.
enum class Durability { Flushed, Unflushed };

// Keep is for a caller that makes a file that must be new: a file the name
// leads to when the new one is put in place (made by another writer since
// the caller looked) stays, and the write fails with EEXIST.
enum class Existing { Replace, Keep };

Status writeFileAtomically(const std::filesystem::path& file, std::string_view text, mode_t mode,
    Durability durability = Durability::Flushed, Existing existing = Existing::Replace);

// A temporary of writeFileAtomically's this old is a killed writer's: a
// live writer renames or removes its own within moments.
inline constexpr std::chrono::minutes kStaleTemporaryAge { 10 };

// Removes the temporaries writeFileAtomically left beside `file` when its
// writer was killed between making one and renaming it: regular files of
// the calling user, named exactly as its temporaries are and older than
// kStaleTemporaryAge; a fresh one (a live writer's), a link, and another
// user's file stay. For the open or start-up step of a store whose files it
// writes; every failure is ignored.
void removeStaleTemporaries(const std::filesystem::path& file);

// `name` is one mkostemp or mkdtemp makes of `pattern`: the same but for
// letters or digits in place of its last six X.
bool isNameMadeOf(std::string_view name, std::string_view pattern);

// The name of a temporary file beside `file` (for mkostemp a pattern, whose
// `suffix` ends in "XXXXXX"): its path and `suffix`, the file's name cut
// where the suffix would make it longer than a folder entry may be (255
// bytes) with text::cutUtf8, never to nothing: inside its first character
// only where that alone is longer than the room.
std::string temporaryPatternBeside(const std::string& file, std::string_view suffix);

} // namespace tw

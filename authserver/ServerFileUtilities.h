#pragma once
// ServerFileUtilities: the text files the server keeps for its clients, under
// one base folder (the program's folder). Files are UTF-8 lines joined by
// CR LF, with no line end after the last line.
//
// Every operation traces its arguments (level 9) and reports failures to the
// caller (false and an error text) and to the server log. A file is replaced
// by writing a temporary file in the same folder and renaming it, so a failed
// write leaves the old file as it was.
//
// Paths are base folder + sub-folder + '/' + file name; callers check names
// that come from clients with IsPlainPathPart first. The operations that take
// a file path take a relative one from the base folder and refuse one that
// leads outside it (symbolic links followed). An object is used by one
// thread at a time; different objects may work at once.

#include "platform/posix/UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::authserver {

// True for a name that stays inside its folder: not empty, not "." or "..",
// and without '/', '\' or NUL.
bool IsPlainPathPart(std::string_view name);

// The temporary files of CreateAsciiFile are named "<file name>" + this
// marker + six letters or digits.
inline constexpr std::string_view kTemporaryFileMarker = ".partial-";

// True for a name of the temporary-file form above.
bool IsTemporaryFileName(std::string_view name);

// Removes the temporary files that a write cut short (the process ended
// during it) left in `folder` and in its sub-folders down to `depth` levels
// (0: the folder only); symbolic links are not followed. Each removal is
// logged. A listing that fails part way ends there. Returns the number
// removed.
std::size_t RemoveTemporaryFiles(const std::filesystem::path& folder, int depth);

class ServerFileUtilities {
public:
    // `baseFolder` ends with '/'.
    explicit ServerFileUtilities(std::string baseFolder);

    const std::string& BaseFolder() const { return m_base; }

    // Creates base + sub-folder (one level, mode 0700) unless it exists.
    bool CreateSubdirectory(const std::string& subFolder, std::string& errorText) const;
    // Writes the lines as the new content of sub-folder/name, creating the
    // sub-folder when needed. False, with the old file untouched, on any failure;
    // a name of the temporary-file form (IsTemporaryFileName), which the next
    // start would remove, is refused with the text of ERROR_INVALID_NAME.
    bool CreateAsciiFile(const std::string& name, const std::string& subFolder, const std::vector<std::string>& lines,
        std::string& errorText) const;
    // Reads sub-folder/name into lines. CR LF, a lone CR or a lone LF ends a
    // line; a last line without a line end still counts. A file that begins
    // with a UTF-16 byte-order mark (little- or big-endian) reads as UTF-16;
    // other bytes that are not UTF-8 read as U+FFFD. On failure (the file does not open, or a read
    // fails, as for a folder) there are no lines, `cause` is the Windows error
    // code (2 for a missing file) and `errorText` its text.
    bool ReadAsciiFile(const std::string& name, const std::string& subFolder, std::vector<std::string>& lines,
        std::string& errorText, std::uint32_t& cause) const;

    // Reads the file at `path` into lines: each ends at an LF, a CR before
    // the LF dropped; a last line without a line end still counts. False,
    // with the error text and no lines, when the file cannot be opened or
    // read.
    bool ReadAsciiFile(const std::string& path, std::vector<std::string>& lines, std::string& errorText) const;
    // Reads the whole file at `path` into `data`.
    bool ReadBinaryFile(const std::string& path, std::string& data, std::string& errorText) const;
    // Reads up to `length` bytes from `offset` (fewer at the end of the file).
    bool ReadBinaryFile(const std::string& path, std::string& data, std::uint64_t offset, std::size_t length,
        std::string& errorText) const;
    // Writes the bytes at `offset` into the existing file at `path`, which is
    // neither created nor truncated.
    [[nodiscard]] bool WriteBinaryFile(
        const std::string& path, std::string_view data, std::uint64_t offset, std::string& errorText) const;
    // Deletes those of the named files of the sub-folder that exist (creating
    // the sub-folder when missing). A name that is not a plain path part, or a
    // deletion that fails, makes the result false, with the last reason in
    // `errorText`; the other names are still handled.
    bool RemoveFiles(const std::string& subFolder, const std::vector<std::string>& names, std::string& errorText) const;
    // Runs a program from its argument vector (never through a shell; a
    // relative program path is taken from the working folder, no PATH
    // search) in base + sub-folder (a plain path part, created when missing),
    // with standard streams on /dev/null. Waits for it up to `seconds` (0:
    // 300), then kills (SIGKILL) its process group, also what it left
    // running there, and reaps it. False, with the reason, when it cannot
    // start.
    bool RunDosCommand(const std::vector<std::string>& arguments, const std::string& subFolder, std::string& errorText,
        unsigned seconds) const;

private:
    std::string pathOf(const std::string& name, const std::string& subFolder) const;
    // Opens `path` (relative to the base folder, confined to it); logs and
    // explains a failure under the operation's name.
    // Up to `length` bytes from `offset`, never past the file's size;
    // nothing: to the end.
    bool readRange(const std::string& path, std::uint64_t offset, std::optional<std::size_t> length, std::string& data,
        std::string& errorText) const;
    // True, logged and explained, when the sub-folder is not a plain path part.
    bool refusedFolder(const char* operation, const std::string& subFolder, std::string& errorText) const;
    UniqueFd openConfined(
        const char* operation, const std::string& path, int flags, std::string& opened, std::string& errorText) const;

    std::string m_base;
};

} // namespace tw::authserver

/*
 * Does the server's file work under one base folder: text files by lines, byte ranges, removals,
 * and running a program in a subfolder. Methods taking a name and a subfolder join them onto
 * m_base, while those taking a path go through openConfined, which resolves it and opens it only
 * inside the base. System call failures share one route: errno becomes a Windows error code and
 * text for the caller and the log. Nothing may therefore change errno between the failing call and
 * that conversion. RemoveTemporaryFiles clears what an interrupted CreateAsciiFile left behind.
 */
#include "authserver/ServerFileUtilities.h"

#include "authserver/ConfinedPath.h"
#include "authserver/ServerLog.h"
#include "platform/codec/TextCodec.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/ExitStatus.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/SpawnSettings.h"
#include "platform/posix/UniqueFd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "common/net/LastError.h"
#include "platform/posix/WriteAll.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::authserver {

namespace {

constexpr std::size_t kReadBlock = 1 << 20;
constexpr std::size_t kSmallestReadBlock = 4096;
constexpr std::size_t kWritePortion = 64 * 1024;
// mkostemp needs a pattern with six trailing X's, and IsTemporaryFileName expects the same length;
// the two must stay equal or leftovers are no longer recognized.
constexpr std::size_t kTemporaryRandomLength = 6;

// A read buffer for the file: its size and one byte more, so that a small
// file ends in one read, but at most kReadBlock. Not zero-filled: every
// request would otherwise clear a megabyte it mostly never reads.
struct ReadBuffer {
    explicit ReadBuffer(int fd)
    {
        struct stat info { };
        // A 100-byte file gets 4096 bytes, a 10,000-byte file 10,001 and a 5 MB file the full 1
        // MiB. When fstat fails, `size` keeps its default of kReadBlock.
        if (::fstat(fd, &info) == 0 && info.st_size >= 0)
            size = std::clamp<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, kSmallestReadBlock, kReadBlock);
        bytes = std::make_unique_for_overwrite<char[]>(size);
    }

    std::size_t size = kReadBlock;
    std::unique_ptr<char[]> bytes;
};

// Room for the lines of the first block read, counted by their line ends.
void reserveLines(std::vector<std::string>& lines, const char* bytes, std::size_t count)
{
    // The extra one is for a last line without a line end: "a\nb" holds one LF but two lines.
    // Later blocks are left to the vector's own growth, because an exact reserve for each block
    // could make it copy all lines again each time.
    if (lines.empty())
        lines.reserve(static_cast<std::size_t>(std::count(bytes, bytes + count, '\n')) + 1);
}

// Records errno as the Windows error code and its text.
std::uint32_t takeErrno(std::string& errorText)
{
    // Reads errno before doing anything else, so call it straight after the failing call.
    const std::uint32_t code = winerror::SetLastErrorFromErrno(errno);
    errorText = text::CServerLastError(code).GetText();
    return code;
}

// Logs the error in errno of `operation`'s `step` on `path` with its text,
// which `errorText` gets.
void logErrorText(
    ServerLog& log, const char* operation, std::string_view step, const std::string& path, std::string& errorText)
{
    // The text is taken before logging, because writing the log may itself change errno.
    takeErrno(errorText);
    log.PrintLines({ operation, "  " + std::string(step) + " " + path + " -", "  " + errorText, "" });
}

// The same with the error's Windows code in place of its text; returns the
// code.
std::uint32_t logErrorCode(
    ServerLog& log, const char* operation, std::string_view step, const std::string& path, std::string& errorText)
{
    const std::uint32_t code = takeErrno(errorText);
    log.PrintLines({ operation, "  " + std::string(step) + " " + path + " -",
        text::FormatText("  Exception value = %u", code), "" });
    return code;
}

// A line as valid UTF-8: bytes that do not decode become U+FFFD.
std::string validUtf8(std::string line)
{
    // Plain ASCII is valid already and skips both conversions. The cast matters where char is
    // signed: a byte such as 0xC3 would be negative there and pass as less than 0x80.
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return line;
    return codec::utf16ToUtf8(codec::utf8ToUtf16(line));
}

} // namespace

// The last marker counts, with at least one character before it and exactly six letters or digits
// after it. RemoveTemporaryFiles deletes regular files on the strength of this test, which is why
// CreateAsciiFile refuses to create a file with such a name.
bool IsTemporaryFileName(std::string_view name)
{
    const std::size_t marker = name.rfind(kTemporaryFileMarker);
    if (marker == std::string_view::npos || marker == 0)
        return false;
    const std::string_view random = name.substr(marker + kTemporaryFileMarker.size());
    return random.size() == kTemporaryRandomLength && std::all_of(random.begin(), random.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
}

// Returns the number of files removed, those in subfolders included. Depth 0 looks at the folder
// itself, depth 1 also at its direct subfolders. A folder that cannot be listed gives 0.
std::size_t RemoveTemporaryFiles(const std::filesystem::path& folder, int depth)
{
    std::size_t removed = 0;
    // A listing that fails part way (a failing disk) ends at the failure: the
    // files found before it are removed, the rest are left for the next start.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), last; !error && entry != last;
         entry.increment(error)) {
        // Kept apart from `error`, so that trouble with one entry does not end the listing.
        std::error_code ignored;
        // Links are passed over before the folder test, which follows them; otherwise a link to a
        // folder elsewhere would have that folder cleaned too.
        if (entry->is_symlink(ignored))
            continue;
        if (entry->is_directory(ignored)) {
            if (depth > 0)
                removed += RemoveTemporaryFiles(entry->path(), depth - 1);
            continue;
        }
        if (!entry->is_regular_file(ignored) || !IsTemporaryFileName(entry->path().filename().string()))
            continue;
        // False both when the removal fails and when the file is already gone; neither is logged
        // or counted.
        if (!std::filesystem::remove(entry->path(), ignored))
            continue;
        GetServerLog().PrintBlock("Unfinished File Removed", { "File ...: " + entry->path().string() });
        ++removed;
    }
    return removed;
}

// Tells whether a name can stand as one part of a path without leading elsewhere: "", "..", and
// "a/b" fail, "..a" passes.
bool IsPlainPathPart(std::string_view name)
{
    // The length 3 is needed to include the NUL, at which a string_view built from the bare
    // literal would end. A NUL in a name would cut the path short once it is passed as a C string.
    return !name.empty() && name != "." && name != ".."
        && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

ServerFileUtilities::ServerFileUtilities(std::string baseFolder)
    : m_base(std::move(baseFolder))
{
}

// No separator goes between base and name, so the base has to end in one: base "/data/", subfolder
// "u1" and name "a.txt" give "/data/u1/a.txt".
std::string ServerFileUtilities::pathOf(const std::string& name, const std::string& subFolder) const
{
    return subFolder.empty() ? m_base + name : m_base + subFolder + "/" + name;
}

bool ServerFileUtilities::CreateSubdirectory(const std::string& subFolder, std::string& errorText) const
{
    ServerLog& log = GetServerLog();
    const std::string folder = m_base + subFolder;
    log.TraceText(9, "CreateSubdirectory()");
    log.Trace(9, "  Directory .......: %s", m_base.c_str());
    log.Trace(9, "  Subdirectory ....: %s", subFolder.c_str());
    log.Trace(9, "  New directory ...: %s", folder.c_str());
    log.TraceText(9, "");
    struct stat info { };
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    // EEXIST is success because another thread or process may have made the folder since the stat.
    // Only the last level is created, so the base must exist. Mode 0700 leaves the folder to the
    // server's own account.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    winerror::SetLastErrorFromErrno(errno);
    const text::CTracedLastError error({}, [&log](std::string_view line) { log.TraceText(1, line); });
    errorText = error.GetText();
    return false;
}

// Writes a temporary file, flushes it and renames it over the target, so a reader finds either the
// old content or the new, not a part. Lines are joined by CRLF with none after the last: {"a",
// "b"} becomes the four bytes "a\r\nb", and no lines make an empty file. If a step before the
// rename fails, the target stays as it was.
bool ServerFileUtilities::CreateAsciiFile(const std::string& name, const std::string& subFolder,
    const std::vector<std::string>& lines, std::string& errorText) const
{
    ServerLog& log = GetServerLog();
    errorText.clear();
    log.TraceText(9, "CreateAsciiFile()");
    log.Trace(9, "  Directory ......: %s", m_base.c_str());
    log.Trace(9, "  Subdirectory ...: %s", subFolder.c_str());
    log.Trace(9, "  Filename .......: %s", name.c_str());
    log.Trace(9, "  # Lines ........: %zu", lines.size());
    log.TraceText(9, "");
    if (!subFolder.empty() && !CreateSubdirectory(subFolder, errorText))
        return false;

    const std::string path = pathOf(name, subFolder);
    // A file of that name would be taken for an unfinished write of this
    // server's and removed when it next starts.
    if (IsTemporaryFileName(name)) {
        errorText = text::CServerLastError(winerror::ERROR_INVALID_NAME).GetText();
        log.PrintLines({ "CreateAsciiFile()", "  Refused " + path + " -",
            "  the name has the form of an unfinished write, which the server removes when it starts", "" });
        return false;
    }
    std::string temporary
        = temporaryPatternBeside(path, std::string(kTemporaryFileMarker) + std::string(kTemporaryRandomLength, 'X'));
    // mkostemp replaces the X's in place, so `temporary` holds the real name afterwards, which the
    // rename and the unlinks below use. O_CLOEXEC keeps the descriptor out of programs that
    // RunDosCommand starts from another thread.
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isValid()) {
        logErrorText(log, "CreateAsciiFile()", "Error creating", path, errorText);
        return false;
    }

    bool written = true;
    std::string portion;
    for (std::size_t i = 0; i < lines.size() && written; ++i) {
        portion += lines[i];
        if (i + 1 < lines.size())
            portion += "\r\n";
        // Lines are gathered to save system calls and written once 64 KiB is reached or the last
        // line is in. Lines of 100 bytes take 102 with their CRLF, so the first write comes after
        // 643 of them.
        if (portion.size() >= kWritePortion || i + 1 == lines.size()) {
            written = writeAll(fd.get(), portion);
            portion.clear();
        }
    }
    // Flushed before the rename: after a power loss the target's name could otherwise stand for
    // data that did not reach the disk. The && skips fsync after a failed write, which keeps that
    // write's errno.
    written = written && ::fsync(fd.get()) == 0;
    if (!written) {
        // Logged before the unlink, which could overwrite errno.
        logErrorText(log, "CreateAsciiFile()", "Error writing to", path, errorText);
        ::unlink(temporary.c_str());
        return false;
    }
    // close can report a write error that came late, so its result counts as well, and the rename
    // is not tried after it.
    if (fd.close() != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        logErrorText(log, "CreateAsciiFile()", "Error replacing", path, errorText);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Takes CR, LF and CRLF each as a line end: "a\rb\nc\r\nd" gives four lines. On failure `lines` is
// empty and `cause` holds the Windows code; on success it is 0. A failed open is only traced, at
// level 1, while a failed read is printed to the log.
bool ServerFileUtilities::ReadAsciiFile(const std::string& name, const std::string& subFolder,
    std::vector<std::string>& lines, std::string& errorText, std::uint32_t& cause) const
{
    ServerLog& log = GetServerLog();
    lines.clear();
    errorText.clear();
    cause = 0;
    log.TraceText(9, "ReadAsciiFile()");
    log.Trace(9, "  Directory ......: %s", m_base.c_str());
    log.Trace(9, "  Subdirectory ...: %s", subFolder.c_str());
    log.Trace(9, "  Filename .......: %s", name.c_str());
    log.TraceText(9, "");

    const std::string path = pathOf(name, subFolder);
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isValid()) {
        cause = takeErrno(errorText);
        log.TraceText(1, "ReadAsciiFile()");
        log.Trace(1, "  Error opening %s -", path.c_str());
        log.Trace(1, "  %s", errorText.c_str());
        log.TraceText(1, "");
        return false;
    }

    const ReadBuffer buffer(fd.get());
    const char* const block = buffer.bytes.get();
    std::string current;
    // Lives outside takeLines so that a CRLF split between two reads still counts as one line end.
    bool afterCr = false;
    // Cuts a block into lines and leaves the unfinished tail in `current` for the next block. With
    // "ab\r" and then "\ncd", the CR ends the line "ab", the LF is passed over as the CR's second
    // half, and "cd" waits in `current`.
    const auto takeLines = [&](const char* bytes, std::size_t count) {
        reserveLines(lines, bytes, count);
        std::size_t start = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = bytes[i];
            if (c != '\r' && c != '\n') {
                afterCr = false;
                continue;
            }
            const bool lineFeedAfterCr = c == '\n' && afterCr;
            afterCr = c == '\r';
            if (!lineFeedAfterCr) {
                current.append(bytes + start, i - start);
                // Checked by whole lines, not by blocks, so a multibyte character split between
                // two reads is complete again before it is decoded.
                lines.push_back(validUtf8(std::move(current)));
                // A moved-from string has unspecified content, so it is cleared before it is used
                // again.
                current.clear();
            }
            // Also passes an LF that follows a CR. Such an LF sits exactly at `start`, so no text
            // is lost by not pushing a line for it.
            start = i + 1;
        }
        current.append(bytes + start, count - start);
    };
    // A file a Windows tool saved as UTF-16 (with its byte-order mark) is
    // read whole and split once it has become UTF-8.
    bool utf16 = false;
    std::string utf16Bytes;
    bool first = true;
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer.bytes.get(), buffer.size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // A file that opens but cannot be read (a folder, an I/O error)
            // is a failed read, not an empty file.
            cause = logErrorCode(log, "ReadAsciiFile()", "Error reading from", path, errorText);
            lines.clear();
            return false;
        }
        if (count == 0)
            break;
        const std::string_view bytes(block, static_cast<std::size_t>(count));
        // The mark is looked for in the first block only, and the answer holds for the rest of the
        // file.
        utf16 = utf16 || (first && codec::startsWithUtf16Mark(bytes));
        first = false;
        // UTF-16 bytes cannot go to takeLines directly, because half of a character may equal a
        // line end: U+010A contains the byte 0x0A.
        if (utf16)
            utf16Bytes.append(bytes);
        else
            takeLines(bytes.data(), bytes.size());
    }
    if (utf16) {
        const std::string text = codec::utf16MarkedToUtf8(utf16Bytes);
        takeLines(text.data(), text.size());
    }
    // Text after the last line end is a line too, but a closing line end adds no empty one:
    // "a\r\nb" and "a\r\nb\r\n" both give two lines.
    if (!current.empty())
        lines.push_back(validUtf8(std::move(current)));
    return true;
}

} // namespace tw::authserver

namespace tw::authserver {

namespace {

// Used when the caller passes 0 seconds, so no run waits without limit.
constexpr unsigned kDefaultRunSeconds = 300;
// The pause between two looks at the program; its end may be noticed about this much late.
constexpr std::chrono::milliseconds kRunPoll { 50 };

// For the log only. Arguments are not quoted, so {"a b", "c"} and {"a", "b c"} look the same here,
// while the program gets them apart through argv.
std::string joined(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments)
        line += (line.empty() ? "" : " ") + argument;
    return line;
}

} // namespace

// Base and path both go through CanonicalPath before they are compared, and the resolved path is
// what gets opened and handed back in `opened`. The base itself is refused. On failure the
// descriptor is invalid and errorText is set.
UniqueFd ServerFileUtilities::openConfined(
    const char* operation, const std::string& path, int flags, std::string& opened, std::string& errorText) const
{
    const std::filesystem::path base = CanonicalPath("/", m_base);
    const std::filesystem::path resolved = CanonicalPath(base, path);
    opened = resolved.string();
    UniqueFd fd;
    // O_NOFOLLOW makes the open fail if the last part has become a symbolic link since it was
    // resolved. A refused path sets EACCES, so it is reported just like a failed open.
    if (IsInside(resolved, base) && resolved != base)
        fd.reset(::open(opened.c_str(), flags | O_CLOEXEC | O_NOFOLLOW));
    else
        errno = EACCES;
    if (!fd.isValid())
        logErrorText(GetServerLog(), operation, "Error opening", path, errorText);
    return fd;
}

// Unlike the form with a subfolder, this one ends a line at LF or CRLF only and does not look for
// UTF-16: "a\rb\nc" gives two lines here, the first with the CR still in it.
bool ServerFileUtilities::ReadAsciiFile(
    const std::string& path, std::vector<std::string>& lines, std::string& errorText) const
{
    ServerLog& log = GetServerLog();
    lines.clear();
    errorText.clear();
    log.TraceText(9, "ReadAsciiFile()");
    log.Trace(9, "  Filename .......: %s", path.c_str());
    std::string opened;
    const UniqueFd fd = openConfined("ReadAsciiFile()", path, O_RDONLY, opened, errorText);
    if (!fd.isValid())
        return false;
    const ReadBuffer buffer(fd.get());
    std::string current;
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer.bytes.get(), buffer.size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // As for the other form: a file that opens but cannot be read is
            // a failed read, not a shorter file.
            logErrorCode(log, "ReadAsciiFile()", "Error reading from", opened, errorText);
            lines.clear();
            return false;
        }
        if (count == 0)
            break;
        reserveLines(lines, buffer.bytes.get(), static_cast<std::size_t>(count));
        // What is left of the earlier reads holds no LF: only the new bytes
        // are searched, so a long line is looked at once, not once a read.
        const std::size_t searched = current.size();
        current.append(buffer.bytes.get(), static_cast<std::size_t>(count));
        std::size_t start = 0;
        for (std::size_t end = current.find('\n', searched); end != std::string::npos;
             start = end + 1, end = current.find('\n', start)) {
            // `end > start` keeps an empty line from looking at the byte before it. For "ab\r\n",
            // end is 3 and the line is 3 - 0 - 1 = 2 characters long. A CR at the end of one read
            // waits in `current` until its LF arrives.
            const bool crlf = end > start && current[end - 1] == '\r';
            lines.push_back(validUtf8(current.substr(start, end - start - (crlf ? 1 : 0))));
        }
        // Drops the finished lines in one go after the search, since erasing after each would move
        // the rest every time. What stays has no LF, which the next search relies on.
        current.erase(0, start);
    }
    if (!current.empty())
        lines.push_back(validUtf8(std::move(current)));
    return true;
}

bool ServerFileUtilities::ReadBinaryFile(const std::string& path, std::string& data, std::string& errorText) const
{
    GetServerLog().TraceText(9, "ReadBinaryFile()");
    GetServerLog().Trace(9, "  Filename .......: %s", path.c_str());
    GetServerLog().TraceText(9, "");
    // No length means up to the end of the file.
    return readRange(path, 0, std::nullopt, data, errorText);
}

bool ServerFileUtilities::ReadBinaryFile(
    const std::string& path, std::string& data, std::uint64_t offset, std::size_t length, std::string& errorText) const
{
    GetServerLog().TraceText(9, "ReadBinaryFile()");
    GetServerLog().Trace(9, "  Filename .......: %s", path.c_str());
    GetServerLog().Trace(9, "  Offset .........: %llu", static_cast<unsigned long long>(offset));
    GetServerLog().Trace(9, "  Length .........: %zu", length);
    return readRange(path, offset, length, data, errorText);
}

// Serves both ReadBinaryFile forms. An offset at or past the end succeeds with empty data, and a
// range that runs over the end is cut there.
bool ServerFileUtilities::readRange(const std::string& path, std::uint64_t offset, std::optional<std::size_t> length,
    std::string& data, std::string& errorText) const
{
    data.clear();
    errorText.clear();
    std::string opened;
    const UniqueFd fd = openConfined("ReadBinaryFile()", path, O_RDONLY, opened, errorText);
    if (!fd.isValid())
        return false;
    // Only a file has a size to read by; no more room than it holds from the offset.
    struct stat info { };
    bool readable = ::fstat(fd.get(), &info) == 0;
    if (readable && !S_ISREG(info.st_mode)) {
        // fstat succeeded, so errno has to be set by hand for the shared error report below.
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        readable = false;
    }
    const std::uint64_t size = readable ? static_cast<std::uint64_t>(info.st_size) : 0;
    const std::uint64_t left = offset >= size ? 0 : size - offset;
    // With a file of 100 bytes, offset 90 and length 50, `left` and `room` are both 10. Limiting
    // by the file's size means a huge requested length does not allocate a huge buffer.
    const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(length.value_or(left), left));
    data.resize(room);
    // An unreadable file gives -1 without a read and joins the path of a failed one; errno still
    // holds the reason.
    const ssize_t count = readable ? readFullAt(fd.get(), data.data(), room, offset) : -1;
    if (count < 0) {
        logErrorCode(GetServerLog(), "ReadBinaryFile()", "Error reading from", opened, errorText);
        data.clear();
        return false;
    }
    // Fewer bytes than `room` may arrive if the file shrank after the fstat; the unused tail is
    // cut off.
    data.resize(static_cast<std::size_t>(count));
    return true;
}

// Writes in place into a file that must already exist: the open neither creates nor truncates, so
// bytes outside the range stay. After a failure, what was written up to then remains. Empty data
// still opens the file but writes nothing.
bool ServerFileUtilities::WriteBinaryFile(
    const std::string& path, std::string_view data, std::uint64_t offset, std::string& errorText) const
{
    ServerLog& log = GetServerLog();
    errorText.clear();
    log.TraceText(9, "WriteBinaryFile()");
    log.Trace(9, "  Filename .......: %s", path.c_str());
    log.Trace(9, "  Offset .........: %llu", static_cast<unsigned long long>(offset));
    log.Trace(9, "  Length .........: %zu", data.size());
    std::string opened;
    const UniqueFd fd = openConfined("WriteBinaryFile()", path, O_WRONLY, opened, errorText);
    if (!fd.isValid())
        return false;
    std::size_t done = 0;
    while (done < data.size()) {
        // pwrite may take less than it was given. If 6 of 10 bytes at offset 100 go out first, the
        // next call writes 4 at 106.
        const ssize_t count
            = ::pwrite(fd.get(), data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A zero return sets no errno and would repeat forever if retried, so it is treated as
            // a full disk.
            if (count == 0)
                errno = ENOSPC;
            logErrorCode(log, "WriteBinaryFile()", "Error writing to", opened, errorText);
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// True means refused. The empty name is refused too, so RemoveFiles and RunDosCommand cannot work
// on the base folder itself.
bool ServerFileUtilities::refusedFolder(
    const char* operation, const std::string& subFolder, std::string& errorText) const
{
    if (IsPlainPathPart(subFolder))
        return false;
    errno = EACCES;
    logErrorText(GetServerLog(), operation, "Refused subdirectory", subFolder, errorText);
    return true;
}

// Goes on after a name that fails; the result is then false and errorText holds the last failure.
// A missing subfolder is created first, so it is not an error.
bool ServerFileUtilities::RemoveFiles(
    const std::string& subFolder, const std::vector<std::string>& names, std::string& errorText) const
{
    ServerLog& log = GetServerLog();
    errorText.clear();
    if (refusedFolder("RemoveFiles()", subFolder, errorText) || !CreateSubdirectory(subFolder, errorText))
        return false;
    bool removed = true;
    for (const std::string& name : names) {
        const std::string path = pathOf(name, subFolder);
        std::string status = "OK";
        struct stat info { };
        const bool plain = IsPlainPathPart(name);
        if (!plain)
            errno = EACCES;
        // A name lstat does not find counts as removed. lstat also sees a link whose target is
        // gone, and unlink takes the link, not its target. A refused name is not looked up at all.
        if (!plain || (::lstat(path.c_str(), &info) == 0 && ::unlink(path.c_str()) != 0)) {
            takeErrno(errorText);
            status = errorText;
            removed = false;
        }
        log.TraceText(4, "CFile::Remove()");
        log.Trace(4, "  Filename ...: %s", path.c_str());
        log.Trace(4, "  Status......: %s", status.c_str());
        log.TraceText(4, "");
    }
    return removed;
}

// Starts the program directly, without a shell, and blocks until it ends or its time is up. True
// means only that it was started: the exit code goes to the log, and a program stopped at the
// deadline also returns true.
bool ServerFileUtilities::RunDosCommand(const std::vector<std::string>& arguments, const std::string& subFolder,
    std::string& errorText, unsigned seconds) const
{
    ServerLog& log = GetServerLog();
    errorText.clear();
    const std::string command = joined(arguments);
    log.TraceText(9, "RunDosCommand()");
    log.Trace(9, "  Subdirectory ...: %s", subFolder.c_str());
    log.Trace(9, "  Command ........: %s", command.c_str());
    log.TraceText(9, "");
    if (refusedFolder("RunDosCommand()", subFolder, errorText) || !CreateSubdirectory(subFolder, errorText))
        return false;

    const std::string folder = m_base + subFolder;
    pid_t pid = -1;
    // Stands for an empty command, which then takes the failure path below without argv[0] being
    // read.
    int started = ENOENT;
    if (!arguments.empty()) {
        const SpawnSettings settings(folder);
        const std::vector<char*> argv = SpawnPointers(arguments);
        // posix_spawn returns its error number instead of setting errno, and it does not search
        // PATH, so the first argument must be a path to the program.
        started = ::posix_spawn(&pid, argv[0], settings.Actions(), settings.Attributes(), argv.data(), environ);
    }
    log.TraceText(9, "::CreateProcess()");
    log.TraceText(9, "  Application ...: <none>");
    log.Trace(9, "  Command .......: %s", command.c_str());
    log.Trace(9, "  Directory .....: %s", folder.c_str());
    log.Trace(9, "  Status ........: %u", started == 0 ? 1u : 0u);
    log.TraceText(9, "");
    if (started != 0) {
        winerror::SetLastErrorFromErrno(started);
        const text::CTracedLastError error({}, [&log](std::string_view line) { log.TraceText(1, line); });
        errorText = error.GetText();
        log.PrintLines({ "::CreateProcess()", "  Command .....: " + command, "  Directory ...: " + folder,
            "  Error .......: " + errorText, "" });
        return false;
    }

    // Waited for without reaping, so that the group stays the program's
    // until it is killed.
    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::seconds(seconds == 0 ? kDefaultRunSeconds : seconds);
    for (;;) {
        siginfo_t info {};
        // With WNOHANG, waitid also returns 0 while the program still runs; si_pid then stays 0,
        // so it must be compared as well.
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            break;
        // Leaving at the deadline is no separate case: the kill below stops the program then, and
        // after a normal end it stops whatever is left in the group.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kRunPoll);
    }
    ::kill(-pid, SIGKILL);
    int status = 0;
    // Reaps the program, which has ended or has just been killed. Until this call its process id
    // cannot be given to another process.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    const int exitCode = shellExitStatus(status);
    log.PrintLines({ "::TerminateProcess()", text::FormatText("  Process .....: %08x", static_cast<unsigned>(pid)),
        text::FormatText("  Exit code ...: %d", exitCode), "" });
    return true;
}

} // namespace tw::authserver

#include "authserver/ServerFileUtilities.h"

#include "authserver/ServerLog.h"
#include "platform/codec/TextCodec.h"
#include "platform/posix/UniqueFd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text/LastError.h"
#include "platform/winerror/LastErrorCode.h"

namespace tw::authserver {

namespace {

constexpr std::size_t kReadBlock = 1 << 20;
constexpr std::size_t kWritePortion = 64 * 1024;

// Records errno as the Windows error code and its text.
std::uint32_t takeErrno(std::string& errorText)
{
    const std::uint32_t code = winerror::SetLastErrorFromErrno(errno);
    errorText = text::CServerLastError(code).GetText();
    return code;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A line as valid UTF-8: bytes that do not decode become U+FFFD.
std::string validUtf8(std::string line)
{
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return line;
    return codec::utf16ToUtf8(codec::utf8ToUtf16(line));
}

} // namespace

bool IsTemporaryFileName(std::string_view name)
{
    constexpr std::size_t kRandomLength = 6;
    const std::size_t marker = name.rfind(kTemporaryFileMarker);
    if (marker == std::string_view::npos || marker == 0)
        return false;
    const std::string_view random = name.substr(marker + kTemporaryFileMarker.size());
    return random.size() == kRandomLength && std::all_of(random.begin(), random.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
}

std::size_t RemoveTemporaryFiles(const std::filesystem::path& folder, int depth)
{
    std::size_t removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (entry.is_symlink(ignored))
            continue;
        if (entry.is_directory(ignored)) {
            if (depth > 0)
                removed += RemoveTemporaryFiles(entry.path(), depth - 1);
            continue;
        }
        if (!entry.is_regular_file(ignored) || !IsTemporaryFileName(entry.path().filename().string()))
            continue;
        if (!std::filesystem::remove(entry.path(), ignored))
            continue;
        GetServerLog().PrintBlock("Unfinished File Removed", { "File ...: " + entry.path().string() });
        ++removed;
    }
    return removed;
}

bool IsPlainPathPart(std::string_view name)
{
    return !name.empty() && name != "." && name != ".."
        && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

ServerFileUtilities::ServerFileUtilities(std::string baseFolder)
    : m_base(std::move(baseFolder))
{
}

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
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    winerror::SetLastErrorFromErrno(errno);
    const text::CTracedLastError error({}, [&log](std::string_view line) { log.TraceText(1, line); });
    errorText = error.GetText();
    return false;
}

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
    std::string temporary = path + std::string(kTemporaryFileMarker) + "XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isValid()) {
        takeErrno(errorText);
        log.PrintLines({ "CreateAsciiFile()", "  Error creating " + path + " -", "  " + errorText, "" });
        return false;
    }

    bool written = true;
    std::string portion;
    for (std::size_t i = 0; i < lines.size() && written; ++i) {
        portion += lines[i];
        if (i + 1 < lines.size())
            portion += "\r\n";
        if (portion.size() >= kWritePortion || i + 1 == lines.size()) {
            written = writeAll(fd.get(), portion);
            portion.clear();
        }
    }
    written = written && ::fsync(fd.get()) == 0;
    if (!written) {
        takeErrno(errorText);
        ::unlink(temporary.c_str());
        log.PrintLines({ "CreateAsciiFile()", "  Error writing to " + path + " -", "  " + errorText, "" });
        return false;
    }
    if (fd.close() != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        takeErrno(errorText);
        ::unlink(temporary.c_str());
        log.PrintLines({ "CreateAsciiFile()", "  Error replacing " + path + " -", "  " + errorText, "" });
        return false;
    }
    return true;
}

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

    std::string block(kReadBlock, '\0');
    std::string current;
    bool afterCr = false;
    for (;;) {
        const ssize_t count = ::read(fd.get(), block.data(), block.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // A file that opens but cannot be read (a folder, an I/O error)
            // is a failed read, not an empty file.
            cause = takeErrno(errorText);
            log.PrintLines({ "ReadAsciiFile()", "  Error reading from " + path + " -",
                text::FormatText("  Exception value = %u", cause), "" });
            lines.clear();
            return false;
        }
        if (count == 0)
            break;
        std::size_t start = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            const char c = block[i];
            if (c != '\r' && c != '\n') {
                afterCr = false;
                continue;
            }
            const bool lineFeedAfterCr = c == '\n' && afterCr;
            afterCr = c == '\r';
            if (!lineFeedAfterCr) {
                current.append(block, start, i - start);
                lines.push_back(validUtf8(std::move(current)));
                current.clear();
            }
            start = i + 1;
        }
        current.append(block, start, static_cast<std::size_t>(count) - start);
    }
    if (!current.empty())
        lines.push_back(validUtf8(std::move(current)));
    return true;
}

} // namespace tw::authserver

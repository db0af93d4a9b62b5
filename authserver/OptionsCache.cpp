#include "authserver/OptionsCache.h"

#include "authserver/ConfinedPath.h"
#include "authserver/RequestLoop.h"
#include "authserver/ServerFileUtilities.h"

#include "common/net/LastError.h"
#include "common/text/Format.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/LastErrorCode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::authserver {
namespace {

using rawrequest::CacheOp;
namespace fs = std::filesystem;

constexpr std::string_view kOkText = "OK";
// What a listing line cannot hold in a path.
constexpr std::string_view kLineBreaking = "\n\r\t";

std::string systemErrorText(int error)
{
    return text::CServerLastError(winerror::SetLastErrorFromErrno(error)).GetText();
}

// Reply record length of ops 0, 4 and 5: room for the text twice over, as
// the record has always been sized.
std::size_t textRecordLength(std::size_t textBytes)
{
    return rawrequest::kCacheMinRecordSize + 2 * (textBytes + 2);
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined;
}

void printOut(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// The whole file, refused when it is larger than `limit`.
bool readWholeFile(const fs::path& file, std::uintmax_t limit, std::string& bytes, std::string& errorText)
{
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info { };
    if (!fd.isValid() || ::fstat(fd.get(), &info) != 0) {
        errorText = systemErrorText(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > limit) {
        errorText = S_ISREG(info.st_mode) ? "The file is too large to fetch." : systemErrorText(EISDIR);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    // A file that became shorter while it was read fails with EIO.
    if (!readExactly(fd.get(), bytes.data(), bytes.size())) {
        errorText = systemErrorText(errno);
        return false;
    }
    return true;
}

// The folder entry a cache path names: its last part as it stands (a
// symbolic link too) in the canonical folder of the parts before it. A
// delete takes that entry, never the file a link there points to.
fs::path namedEntry(const fs::path& folder, std::string_view relative)
{
    const fs::path path(relative);
    return CanonicalPath(folder, path.parent_path()) / path.filename();
}

} // namespace

OptionsCache::OptionsCache(std::string serverFolder, std::size_t replyRoom)
    : m_serverFolder(std::move(serverFolder))
    , m_folder(CanonicalPath(m_serverFolder, fs::path("..") / kOptionsCacheFolderName))
    , m_replyRoom(replyRoom)
{
}

OptionsCache::Outcome OptionsCache::Run(CacheOp op, std::string_view path, std::string_view text)
{
    std::string relative(path);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path file = CanonicalPath(m_folder, relative);
    // The cache folder itself may only be created or looked at.
    const bool folderItself = file == m_folder && op != CacheOp::CreateFolder && op != CacheOp::StatFile;
    if (op != CacheOp::ListFiles && (!IsDownwardPath(relative) || !IsInside(file, m_folder) || folderItself)) {
        Outcome refused;
        refused.text = kOutsideText;
        return refused;
    }
    const bool named = op == CacheOp::Write || op == CacheOp::CreateFolder || op == CacheOp::StatFile;
    if (named && relative.find_first_of(kLineBreaking) != std::string::npos) {
        Outcome refused;
        refused.text = kLineText;
        return refused;
    }
    switch (op) {
    case CacheOp::Read:
        return read(file);
    case CacheOp::Write:
        return write(file, text);
    case CacheOp::CreateFolder:
        return createFolder(file);
    case CacheOp::DeleteFile:
        return deleteFile(namedEntry(m_folder, relative));
    case CacheOp::ListFiles:
        return listFiles();
    case CacheOp::StatFile:
        return statFile(file, relative);
    case CacheOp::Fetch:
        return fetch(file);
    }
    return {};
}

OptionsCache::Outcome OptionsCache::read(const fs::path& file) const
{
    Outcome outcome;
    std::vector<std::string> lines;
    std::uint32_t cause = 0;
    outcome.status = ServerFileUtilities(file.parent_path().string() + "/")
                         .ReadAsciiFile(file.filename().string(), {}, lines, outcome.text, cause);
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size() + 2;
    outcome.hasRecord = true;
    outcome.count = static_cast<std::uint32_t>(lines.size());
    outcome.data = joinLines(lines);
    outcome.recordLength = rawrequest::kCacheMinRecordSize + 2 * bytes;
    return outcome;
}

OptionsCache::Outcome OptionsCache::write(const fs::path& file, std::string_view text) const
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // A CR before the LF (a text from a file saved on Windows) is part of
        // the line end: kept in the line, it would be written as CR CR LF and
        // read back as an empty line after every line.
        const bool crLf = end < text.size() && end > start && text[end - 1] == '\r';
        lines.emplace_back(text.substr(start, end - start - (crLf ? 1 : 0)));
        start = end + 1;
    }
    Outcome outcome;
    outcome.status = ServerFileUtilities(file.parent_path().string() + "/")
                         .CreateAsciiFile(file.filename().string(), {}, lines, outcome.text);
    return outcome;
}

OptionsCache::Outcome OptionsCache::createFolder(const fs::path& folder) const
{
    Outcome outcome;
    const int result = ::mkdir(folder.c_str(), 0700);
    const int error = result == 0 ? 0 : errno;
    outcome.status = result == 0 || error == EEXIST ? 1 : 0;
    outcome.text = systemErrorText(error);
    return outcome;
}

OptionsCache::Outcome OptionsCache::deleteFile(const fs::path& file) const
{
    Outcome outcome;
    const int result = ::unlink(file.c_str());
    outcome.status = result == 0 ? 1 : 0;
    outcome.text = systemErrorText(result == 0 ? 0 : errno);
    return outcome;
}

OptionsCache::Outcome OptionsCache::listFiles() const
{
    printOut("List Files\n----------\n");
    std::vector<std::string> lines;
    // Breadth first: folders found are searched after the current level.
    std::deque<std::string> folders { std::string() };
    while (!folders.empty()) {
        const std::string relative = folders.front();
        folders.pop_front();
        const std::string shownFolder = relative.empty() ? shownPath({}) : shownPath(relative);
        printOut(text::FormatText("\nSearching: [%s/*.*]\n", shownFolder.c_str()));
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        fs::directory_iterator entry(m_folder / relative, error);
        // A folder that cannot be opened stays out of the listing; one whose
        // listing fails part way (a failing disk) fails the whole listing,
        // which would otherwise report the files read before as all there are.
        const bool opened = !error;
        for (const fs::directory_iterator last; !error && entry != last; entry.increment(error))
            entries.push_back(*entry);
        if (opened && error) {
            Outcome failed;
            failed.text = systemErrorText(error.value());
            failed.hasRecord = true;
            failed.recordLength = textRecordLength(0);
            return failed;
        }
        std::sort(entries.begin(), entries.end());
        for (const fs::directory_entry& entry : entries) {
            const std::string name = entry.path().filename().string();
            const std::string child = relative.empty() ? name : relative + "/" + name;
            if (entry.is_symlink(error) || name.find_first_of(kLineBreaking) != std::string::npos)
                continue;
            if (entry.is_directory(error)) {
                folders.push_back(child);
                continue;
            }
            const std::string shown = shownPath(child);
            printOut(text::FormatText("File: [%s]\n", shown.c_str()));
            const std::string line = listingLine(entry.path(), shown);
            lines.push_back(line.empty() ? shown + "\t0\t0\t" : line);
        }
    }
    Outcome outcome;
    outcome.status = 1;
    outcome.text = kOkText;
    outcome.hasRecord = true;
    outcome.count = static_cast<std::uint32_t>(lines.size());
    outcome.data = joinLines(lines);
    outcome.recordLength = textRecordLength(outcome.data.size());
    return outcome;
}

OptionsCache::Outcome OptionsCache::statFile(const fs::path& file, std::string_view path) const
{
    const std::string shown = shownPath(path);
    printOut(text::FormatText("Stat File\n---------\nFile: [%s]\n", shown.c_str()));
    Outcome outcome;
    outcome.data = listingLine(file, shown);
    outcome.status = outcome.data.empty() ? 0 : 1;
    outcome.count = outcome.status;
    outcome.text = kOkText;
    outcome.hasRecord = true;
    outcome.recordLength = textRecordLength(outcome.data.size());
    return outcome;
}

OptionsCache::Outcome OptionsCache::fetch(const fs::path& file) const
{
    Outcome outcome;
    struct stat info { };
    const std::size_t replyOverhead = rawrequest::kFrameSize + rawrequest::kCacheMinRecordSize;
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && static_cast<std::uintmax_t>(info.st_size) > m_replyRoom - std::min(m_replyRoom, replyOverhead)) {
        outcome.text = kReplyMemoryText;
        return outcome;
    }
    outcome.hasRecord = true;
    outcome.status = readWholeFile(file, kMaxFetchBytes, outcome.data, outcome.text) ? 1 : 0;
    if (outcome.status == 0)
        outcome.data.clear();
    outcome.count = static_cast<std::uint32_t>(outcome.data.size());
    outcome.recordLength = rawrequest::kCacheMinRecordSize + outcome.data.size();
    return outcome;
}

std::string OptionsCache::shownPath(std::string_view relative) const
{
    std::string shown = m_serverFolder + "/../" + std::string(kOptionsCacheFolderName);
    if (!relative.empty())
        shown += "/" + std::string(relative);
    return shown;
}

std::string OptionsCache::listingLine(const fs::path& file, const std::string& shown) const
{
    struct stat info { };
    if (::stat(file.c_str(), &info) != 0)
        return {};
    // The size and date are unsigned text for the reader, so a file past
    // 4 GiB or dated past 2106 is given whole; a date before 1970, which
    // would wrap into the next century, is given as 1970's first second.
    return text::FormatText("%s\t%llu\t%llu\t", shown.c_str(), static_cast<unsigned long long>(info.st_size),
        static_cast<unsigned long long>(std::max<std::time_t>(info.st_mtime, 0)));
}

} // namespace tw::authserver

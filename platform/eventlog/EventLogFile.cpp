#include "platform/eventlog/EventLogFile.h"
#include "platform/eventlog/FileBlock.h"

#include "base/ControlCharacters.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::eventlog {
namespace {

constexpr std::uint32_t kFileVersion = 1;
constexpr std::size_t kCopyChunk = 1024 * 1024;

Status fromErrno(const std::string& what, int error)
{
    return Status::error(what + ": " + std::strerror(error), int(winerror::ErrorFromErrno(error)));
}

Status damaged(const std::filesystem::path& path)
{
    return Status::error("damaged event log " + path.string(), int(winerror::ERROR_INVALID_DATA));
}

std::string fileHeader()
{
    std::string header(kFileMagic);
    header.resize(kFileHeaderSize, '\0');
    StoreU32(header, 8, kFileVersion);
    return header;
}

bool readAt(int fd, std::string& bytes, std::size_t size, std::uint64_t offset)
{
    bytes.resize(size);
    return readExactlyAt(fd, bytes.data(), size, offset);
}

bool writeAt(int fd, std::string_view bytes, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

std::uint64_t fileSize(int fd)
{
    struct stat info { };
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::string lowerName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

constexpr std::size_t kMinBlock = 16 * 1024;
constexpr std::size_t kMaxBlock = kMaxRecordSize + 64 * 1024;

// One call's view of a log: the open file under its lock, and where its
// records start. Records and index entries are read a block at a time, so
// that a walk over many records makes few reads.
class LockedLog {
public:
    static Result<LockedLog> Open(
        const std::filesystem::path& path, std::optional<std::filesystem::path> index, bool exclusive, bool create)
    {
        const int flags = (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0);
        UniqueFd fd(::open(path.c_str(), flags, 0600));
        if (!fd.isValid())
            return fromErrno("cannot open event log " + path.string(), errno);
        int locked = -1;
        do
            locked = ::flock(fd.get(), exclusive ? LOCK_EX : LOCK_SH);
        while (locked != 0 && errno == EINTR);
        if (locked != 0)
            return fromErrno("cannot lock event log " + path.string(), errno);
        LockedLog log(path, std::move(fd), std::move(index), exclusive);
        if (Status status = log.loadHeader(); !status)
            return status;
        log.loadOffsets();
        return log;
    }

    int Fd() const { return m_fd.get(); }
    std::uint64_t Size() const { return m_size; }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_count); }

    // Reads of records go through blocks of about this many bytes.
    void SetBlockSize(std::size_t size) { m_blockSize = std::clamp(size, kMinBlock, kMaxBlock); }

    // Where record k (0 is the oldest) starts.
    std::optional<std::uint64_t> Offset(std::size_t k) const
    {
        if (k >= m_count)
            return std::nullopt;
        if (!m_indexFd.isValid())
            return m_offsets[k];
        const std::optional<std::string_view> entry
            = m_indexEntries.Read(m_indexFd.get(), k * 8, 8, 0, m_count * 8, indexBlockSize());
        if (!entry)
            return std::nullopt;
        return std::uint64_t(LoadU32(*entry, 0)) | (std::uint64_t(LoadU32(*entry, 4)) << 32);
    }

    // The length field of the record at `offset`, when the record fits in the file.
    std::optional<std::uint32_t> LengthAt(std::uint64_t offset) const
    {
        if (offset < kFileHeaderSize)
            return std::nullopt;
        const std::optional<std::string_view> field = recordBytes(offset, 4);
        if (!field)
            return std::nullopt;
        const std::uint32_t length = LoadU32(*field, 0);
        if (length < kRecordFixedSize + 4 || length > kMaxRecordSize || length % 4 != 0 || offset + length > m_size)
            return std::nullopt;
        return length;
    }

    // The bytes of record k; they stay valid until the next read of the log.
    Result<std::string_view> RecordAt(std::size_t k) const
    {
        const std::optional<std::uint64_t> offset = Offset(k);
        const std::optional<std::uint32_t> length = offset ? LengthAt(*offset) : std::nullopt;
        const std::optional<std::string_view> bytes = length ? recordBytes(*offset, *length) : std::nullopt;
        if (!bytes || !ParseRecord(*bytes))
            return damaged(m_path);
        return *bytes;
    }

    std::optional<std::uint32_t> Oldest() const
    {
        if (m_count == 0)
            return 0;
        const std::optional<std::uint64_t> offset = Offset(0);
        std::string field;
        if (!offset || !readAt(m_fd.get(), field, 4, *offset + 8))
            return std::nullopt;
        return LoadU32(field, 0);
    }

    // The end of the last record, where the next one goes.
    std::optional<std::uint64_t> End() const
    {
        if (m_count == 0)
            return kFileHeaderSize;
        const std::optional<std::uint64_t> offset = Offset(m_count - 1);
        const std::optional<std::uint32_t> length = offset ? LengthAt(*offset) : std::nullopt;
        if (!length)
            return std::nullopt;
        return *offset + *length;
    }

    // Writes the record at `end` and its index entry.
    Status Append(std::string_view record, std::uint64_t end)
    {
        if (m_size > end && ::ftruncate(m_fd.get(), static_cast<off_t>(end)) != 0)
            return fromErrno("cannot cut event log " + m_path.string(), errno);
        m_records.Forget();
        m_indexEntries.Forget();
        if (!writeAt(m_fd.get(), record, end))
            return fromErrno("cannot write event log " + m_path.string(), errno);
        m_size = end + record.size();
        if (!m_index)
            return Status::ok();
        if (!m_indexFd.isValid())
            m_offsets.push_back(end);
        else
            m_offsets.clear();
        return writeIndex(end);
    }

    // Cuts the log back to no records.
    Status Truncate()
    {
        m_records.Forget();
        m_indexEntries.Forget();
        if (::ftruncate(m_fd.get(), static_cast<off_t>(kFileHeaderSize)) != 0)
            return fromErrno("cannot clear event log " + m_path.string(), errno);
        m_size = kFileHeaderSize;
        m_count = 0;
        m_offsets.clear();
        if (m_index && ::truncate(m_index->c_str(), 0) != 0 && errno != ENOENT)
            return fromErrno("cannot clear event log index " + m_index->string(), errno);
        return Status::ok();
    }

private:
    LockedLog(std::filesystem::path path, UniqueFd fd, std::optional<std::filesystem::path> index, bool exclusive)
        : m_path(std::move(path))
        , m_fd(std::move(fd))
        , m_index(std::move(index))
        , m_exclusive(exclusive)
    {
    }

    // The index entries of as many records as a block of records can hold.
    std::size_t indexBlockSize() const { return (m_blockSize / (kRecordFixedSize + 4) + 1) * 8; }

    std::optional<std::string_view> recordBytes(std::uint64_t offset, std::size_t length) const
    {
        return m_records.Read(m_fd.get(), offset, length, kFileHeaderSize, m_size, m_blockSize);
    }

    Status loadHeader()
    {
        m_size = fileSize(m_fd.get());
        if (m_size == 0 && m_exclusive) {
            if (!writeAt(m_fd.get(), fileHeader(), 0))
                return fromErrno("cannot write event log " + m_path.string(), errno);
            m_size = kFileHeaderSize;
        }
        std::string header;
        if (m_size < kFileHeaderSize || !readAt(m_fd.get(), header, kFileHeaderSize, 0)
            || std::string_view(header).substr(0, kFileMagic.size()) != kFileMagic
            || LoadU32(header, 8) != kFileVersion)
            return damaged(m_path);
        return Status::ok();
    }

    // The index file when it agrees with the records (its first entry is the
    // first record, its last one a record that ends inside the file), else
    // the offsets found by walking the records' lengths.
    void loadOffsets()
    {
        if (m_index) {
            UniqueFd index(::open(m_index->c_str(), O_RDONLY | O_CLOEXEC));
            const std::uint64_t size = index.isValid() ? fileSize(index.get()) : 0;
            if (index.isValid() && size % 8 == 0) {
                m_indexFd = std::move(index);
                m_count = size / 8;
                if (m_count == 0 ? m_size == kFileHeaderSize : indexAgrees())
                    return;
                m_indexFd.reset();
            }
        }
        m_count = 0;
        m_offsets.clear();
        std::uint64_t offset = kFileHeaderSize;
        while (const std::optional<std::uint32_t> length = LengthAt(offset)) {
            m_offsets.push_back(offset);
            offset += *length;
        }
        m_count = m_offsets.size();
        m_staleIndex = m_index.has_value();
    }

    bool indexAgrees() const
    {
        const std::optional<std::uint64_t> first = Offset(0);
        const std::optional<std::uint64_t> last = Offset(m_count - 1);
        return first == kFileHeaderSize && last && LengthAt(*last);
    }

    // Appends one entry, or writes the whole index when it was rebuilt.
    Status writeIndex(std::uint64_t offset)
    {
        auto entry = [](std::uint64_t value) {
            std::string bytes(8, '\0');
            StoreU32(bytes, 0, static_cast<std::uint32_t>(value));
            StoreU32(bytes, 4, static_cast<std::uint32_t>(value >> 32));
            return bytes;
        };
        std::string bytes;
        if (m_staleIndex) {
            for (const std::uint64_t each : m_offsets)
                bytes += entry(each);
        } else {
            bytes = entry(offset);
        }
        UniqueFd index(::open(m_index->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (m_staleIndex ? O_TRUNC : 0), 0600));
        const std::uint64_t at = m_staleIndex ? 0 : m_count * 8;
        if (!index.isValid() || ::ftruncate(index.get(), static_cast<off_t>(at)) != 0
            || !writeAt(index.get(), bytes, at))
            return fromErrno("cannot write event log index " + m_index->string(), errno);
        m_staleIndex = false;
        ++m_count;
        return Status::ok();
    }

    std::filesystem::path m_path;
    UniqueFd m_fd;
    std::optional<std::filesystem::path> m_index;
    bool m_exclusive;
    UniqueFd m_indexFd;
    std::vector<std::uint64_t> m_offsets;
    std::uint64_t m_size = 0;
    std::uint64_t m_count = 0;
    bool m_staleIndex = false;
    std::size_t m_blockSize = kMinBlock;
    mutable FileBlock m_records;
    mutable FileBlock m_indexEntries;
};

} // namespace

std::filesystem::path EventLogFolder()
{
    const char* value = std::getenv("TARNWELL_EVENTLOG_FOLDER");
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : "/var/lib/tarnwell/eventlog";
}

Status CheckLogName(std::string_view logName)
{
    bool sound
        = !logName.empty() && logName.size() <= 255 && logName != "." && logName.find("..") == std::string_view::npos;
    for (const char c : logName)
        sound = sound && c != '/' && c != '\\' && !IsControlCharacter(c);
    if (!sound)
        return Status::error("invalid event log name", int(winerror::ERROR_INVALID_NAME));
    return Status::ok();
}

Result<EventLogFile> EventLogFile::OpenLog(const std::filesystem::path& folder, std::string_view logName, bool create)
{
    if (Status status = CheckLogName(logName); !status)
        return status;
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fromErrno("cannot create event log folder " + folder.string(), errno);
    EventLogFile log(folder / (lowerName(logName) + ".evt"), true);
    auto locked = LockedLog::Open(log.m_path, log.indexPath(), create, create);
    if (!locked)
        return locked.status();
    return log;
}

Result<EventLogFile> EventLogFile::OpenBackup(const std::filesystem::path& path)
{
    auto locked = LockedLog::Open(path, std::nullopt, false, false);
    if (!locked)
        return locked.status();
    return EventLogFile(path, false);
}

std::filesystem::path EventLogFile::indexPath() const
{
    std::filesystem::path index = m_path;
    index.replace_extension(".evx");
    return index;
}

Result<LogExtent> EventLogFile::Extent() const
{
    auto locked = LockedLog::Open(m_path, m_live ? std::optional(indexPath()) : std::nullopt, false, false);
    if (!locked)
        return locked.status();
    const std::optional<std::uint32_t> oldest = locked->Oldest();
    if (!oldest)
        return damaged(m_path);
    return LogExtent { locked->Count(), *oldest };
}

Result<std::string> EventLogFile::Record(std::uint32_t number) const
{
    auto locked = LockedLog::Open(m_path, m_live ? std::optional(indexPath()) : std::nullopt, false, false);
    if (!locked)
        return locked.status();
    const std::optional<std::uint32_t> oldest = locked->Oldest();
    if (!oldest)
        return damaged(m_path);
    const std::uint32_t k = number - *oldest;
    if (locked->Count() == 0 || number < *oldest || k >= locked->Count())
        return Status::error("no such event record", int(winerror::ERROR_INVALID_PARAMETER));
    auto bytes = locked->RecordAt(k);
    if (!bytes)
        return bytes.status();
    if (LoadU32(*bytes, 8) != number)
        return damaged(m_path);
    return std::string(*bytes);
}

Result<RecordBatch> EventLogFile::ReadRecords(std::optional<std::int64_t> first, bool forwards, std::size_t limit) const
{
    auto locked = LockedLog::Open(m_path, m_live ? std::optional(indexPath()) : std::nullopt, false, false);
    if (!locked)
        return locked.status();
    const std::optional<std::uint32_t> oldest = locked->Oldest();
    if (!oldest)
        return damaged(m_path);
    locked->SetBlockSize(std::min(limit, kMaxBlock) + kMinBlock);
    RecordBatch batch;
    batch.extent = { locked->Count(), *oldest };
    batch.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(limit, locked->Size())));
    const std::int64_t newest = std::int64_t(*oldest) + locked->Count() - 1;
    std::int64_t next = first.value_or(forwards ? *oldest : newest);
    if (forwards && next < *oldest)
        next = *oldest;
    const std::int64_t step = forwards ? 1 : -1;
    while (next >= *oldest && next <= newest) {
        auto record = locked->RecordAt(static_cast<std::size_t>(next - *oldest));
        if (!record)
            return record.status();
        if (LoadU32(*record, 8) != next)
            return damaged(m_path);
        if (batch.records == 0)
            batch.firstLength = static_cast<std::uint32_t>(record->size());
        if (batch.bytes.size() + record->size() > limit)
            break;
        batch.bytes += *record;
        ++batch.records;
        next += step;
    }
    batch.next = next;
    return batch;
}

Result<std::uint32_t> EventLogFile::Append(const NewEvent& event, std::uint32_t timeWritten) const
{
    if (!m_live)
        return Status::error("a backup event log is read-only", int(winerror::ERROR_ACCESS_DENIED));
    auto locked = LockedLog::Open(m_path, indexPath(), true, true);
    if (!locked)
        return locked.status();
    const std::optional<std::uint32_t> oldest = locked->Oldest();
    const std::optional<std::uint64_t> end = locked->End();
    if (!oldest || !end)
        return damaged(m_path);
    const std::uint32_t number = locked->Count() == 0 ? 1 : *oldest + locked->Count();
    auto record = EncodeRecord(event, number, timeWritten);
    if (!record)
        return record.status();
    if (Status status = locked->Append(*record, *end); !status)
        return status;
    return number;
}

namespace {

// Copies the header and the records [header, end) of the locked log into a
// new file at `target`; removes what it wrote when it fails.
Status copyRecords(const LockedLog& log, std::uint64_t end, const std::filesystem::path& target)
{
    UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.isValid())
        return fromErrno("cannot create backup " + target.string(), errno);
    bool written = writeAt(out.get(), fileHeader(), 0);
    std::string chunk;
    for (std::uint64_t at = kFileHeaderSize; written && at < end; at += chunk.size()) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, end - at));
        written = readAt(log.Fd(), chunk, size, at) && writeAt(out.get(), chunk, at);
    }
    written = written && ::fsync(out.get()) == 0;
    const int error = errno;
    if (out.close() != 0 || !written) {
        ::unlink(target.c_str());
        return fromErrno("cannot write backup " + target.string(), written ? errno : error);
    }
    return Status::ok();
}

} // namespace

Status EventLogFile::Backup(const std::filesystem::path& target) const
{
    auto locked = LockedLog::Open(m_path, m_live ? std::optional(indexPath()) : std::nullopt, false, false);
    if (!locked)
        return locked.status();
    const std::optional<std::uint64_t> end = locked->End();
    if (!end)
        return damaged(m_path);
    return copyRecords(*locked, *end, target);
}

Status EventLogFile::Clear(const std::filesystem::path& backup) const
{
    if (!m_live)
        return Status::error("a backup event log is read-only", int(winerror::ERROR_ACCESS_DENIED));
    auto locked = LockedLog::Open(m_path, indexPath(), true, false);
    if (!locked)
        return locked.status();
    if (!backup.empty()) {
        const std::optional<std::uint64_t> end = locked->End();
        if (!end)
            return damaged(m_path);
        if (Status status = copyRecords(*locked, *end, backup); !status)
            return status;
    }
    return locked->Truncate();
}

} // namespace tw::eventlog

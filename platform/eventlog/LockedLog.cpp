#include "platform/eventlog/LockedLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/ReadAll.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::eventlog {
namespace locked_log {

constexpr std::uint32_t kFileVersion = 1;
// Single records and index entries are read through blocks of this size.
constexpr std::size_t kBlockSize = 16 * 1024;
// The index entries of as many records as a block of records can hold.
constexpr std::size_t kIndexBlockSize = (kBlockSize / (kRecordFixedSize + 4) + 1) * 8;
// What a read of many records reads past its limit, to check the record
// after the last one it takes without a read of its own.
constexpr std::size_t kPieceMargin = 4096;

std::uint64_t fileSize(int fd)
{
    struct stat info { };
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

} // namespace locked_log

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
    StoreU32(header, 8, locked_log::kFileVersion);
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

Result<LockedLog> LockedLog::Open(
    const std::filesystem::path& path, std::optional<std::filesystem::path> index, bool exclusive, bool create)
{
    const int flags = (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0);
    UniqueFd fd(::open(path.c_str(), flags, 0600));
    if (!fd.isValid())
        return fromErrno("cannot open event log " + path.string(), errno);
    return lock(path, std::move(fd), std::move(index), exclusive);
}

Result<LockedLog> LockedLog::OpenHeld(const std::filesystem::path& path, int held)
{
    // Opened again through the descriptor, so that the lock is this call's
    // own and goes with it, as that of a log opened by its name does.
    const std::string again = "/proc/self/fd/" + std::to_string(held);
    UniqueFd fd(::open(again.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isValid())
        return fromErrno("cannot open event log " + path.string(), errno);
    return lock(path, std::move(fd), std::nullopt, false);
}

Result<LockedLog> LockedLog::lock(
    const std::filesystem::path& path, UniqueFd fd, std::optional<std::filesystem::path> index, bool exclusive)
{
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

LockedLog::LockedLog(
    std::filesystem::path path, UniqueFd fd, std::optional<std::filesystem::path> index, bool exclusive)
    : m_path(std::move(path))
    , m_fd(std::move(fd))
    , m_index(std::move(index))
    , m_exclusive(exclusive)
{
}

std::optional<std::uint64_t> LockedLog::Offset(std::size_t k) const
{
    const std::optional<OffsetRun> run = k < m_count ? offsets(k, 1) : std::nullopt;
    if (!run)
        return std::nullopt;
    return run->At(k);
}

std::optional<std::uint32_t> LockedLog::LengthAt(std::uint64_t offset) const
{
    if (offset < kFileHeaderSize)
        return std::nullopt;
    const std::optional<std::string_view> field = recordBytes(offset, 4);
    if (!field)
        return std::nullopt;
    const std::uint32_t length = LoadU32(*field, 0);
    if (!soundLength(offset, length))
        return std::nullopt;
    return length;
}

Result<std::string_view> LockedLog::RecordAt(std::size_t k) const
{
    const std::optional<std::uint64_t> offset = Offset(k);
    const std::optional<std::uint32_t> length = offset ? LengthAt(*offset) : std::nullopt;
    const std::optional<std::string_view> bytes = length ? recordBytes(*offset, *length) : std::nullopt;
    if (!bytes || !ParseRecord(*bytes))
        return damaged(m_path);
    return *bytes;
}

Status LockedLog::readViews(
    std::int64_t next, std::uint32_t oldest, bool forwards, std::size_t limit, RecordViews& into) const
{
    into.records.clear();
    into.firstLength = 0;
    into.next = next;
    into.block.Forget();
    const std::int64_t newest = std::int64_t(oldest) + std::int64_t(m_count) - 1;
    if (next < oldest || next > newest)
        return Status::ok();
    const auto first = static_cast<std::size_t>(next - oldest);
    // Every record is longer than its fixed part: no more than `most` fit.
    const std::size_t most
        = std::min<std::size_t>(limit / (kRecordFixedSize + 4) + 1, forwards ? m_count - first : first + 1);
    const std::optional<OffsetRun> run = offsets(forwards ? first : first + 1 - most, most);
    if (!run)
        return damaged(m_path);

    // Forwards the piece starts with the first record and runs a margin
    // past the limit, so that the record after the last one taken mostly
    // lies in it; backwards it ends with the first record.
    const std::uint64_t firstOffset = run->At(first);
    std::uint64_t start = firstOffset;
    std::uint64_t end = std::min<std::uint64_t>(m_size, firstOffset + limit + locked_log::kPieceMargin);
    if (!forwards) {
        const std::optional<std::uint32_t> firstLength = LengthAt(firstOffset);
        if (!firstLength)
            return damaged(m_path);
        if (*firstLength > limit)
            return checkRecord(first, next, into);
        end = firstOffset + *firstLength;
        start = end - std::min<std::uint64_t>(limit, end - kFileHeaderSize);
    }
    if (start < kFileHeaderSize || start >= end)
        return damaged(m_path);
    const auto size = static_cast<std::size_t>(end - start);
    const std::optional<std::string_view> piece
        = into.block.Read(m_fd.get(), start, size, kFileHeaderSize, m_size, size);
    if (!piece)
        return damaged(m_path);
    const std::int64_t step = forwards ? 1 : -1;
    std::size_t used = 0;
    RecordView view;
    for (std::size_t taken = 0; taken < most; ++taken) {
        const std::uint64_t offset = run->At(static_cast<std::size_t>(into.next - oldest));
        if (offset < start || end - std::min(end, offset) < 4)
            break;
        const std::uint32_t length = LoadU32(*piece, offset - start);
        if (!soundLength(offset, length))
            return damaged(m_path);
        if (end - offset < length)
            break;
        if (!ParseRecordInto(piece->substr(offset - start, length), view) || view.recordNumber != into.next)
            return damaged(m_path);
        if (taken == 0)
            into.firstLength = length;
        if (used + length > limit)
            return Status::ok();
        into.records.push_back(view);
        used += length;
        into.next += step;
        if (into.next < oldest || into.next > newest)
            return Status::ok();
    }
    // The record after the last one taken lies outside the piece.
    return checkRecord(static_cast<std::size_t>(into.next - oldest), into.next, into);
}

std::optional<std::uint32_t> LockedLog::Oldest() const
{
    if (m_count == 0)
        return 0;
    const std::optional<std::uint64_t> offset = Offset(0);
    std::string field;
    if (!offset || !readAt(m_fd.get(), field, 4, *offset + 8))
        return std::nullopt;
    return LoadU32(field, 0);
}

std::optional<std::uint64_t> LockedLog::End() const
{
    if (m_count == 0)
        return kFileHeaderSize;
    const std::optional<std::uint64_t> offset = Offset(m_count - 1);
    const std::optional<std::uint32_t> length = offset ? LengthAt(*offset) : std::nullopt;
    if (!length)
        return std::nullopt;
    return *offset + *length;
}

Status LockedLog::Append(std::string_view record, std::uint64_t end)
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

Status LockedLog::Truncate()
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

bool LockedLog::soundLength(std::uint64_t offset, std::uint32_t length) const
{
    return offset >= kFileHeaderSize && length >= kRecordFixedSize + 4 && length <= kMaxRecordSize && length % 4 == 0
        && offset + length <= m_size;
}

std::optional<OffsetRun> LockedLog::offsets(std::size_t first, std::size_t count) const
{
    if (!m_indexFd.isValid())
        return OffsetRun { first, {}, m_offsets.data() };
    const std::optional<std::string_view> entries = m_indexEntries.Read(
        m_indexFd.get(), first * 8, count * 8, 0, m_count * 8, std::max(count * 8, locked_log::kIndexBlockSize));
    if (!entries)
        return std::nullopt;
    return OffsetRun { first, *entries, nullptr };
}

Status LockedLog::checkRecord(std::size_t k, std::int64_t number, RecordViews& into) const
{
    const Result<std::string_view> record = RecordAt(k);
    if (!record)
        return record.status();
    if (LoadU32(*record, 8) != number)
        return damaged(m_path);
    if (into.records.empty())
        into.firstLength = static_cast<std::uint32_t>(record->size());
    return Status::ok();
}

std::optional<std::string_view> LockedLog::recordBytes(std::uint64_t offset, std::size_t length) const
{
    return m_records.Read(m_fd.get(), offset, length, kFileHeaderSize, m_size, locked_log::kBlockSize);
}

Status LockedLog::loadHeader()
{
    m_size = locked_log::fileSize(m_fd.get());
    if (m_size == 0 && m_exclusive) {
        if (!writeAt(m_fd.get(), fileHeader(), 0))
            return fromErrno("cannot write event log " + m_path.string(), errno);
        m_size = kFileHeaderSize;
    }
    std::string header;
    if (m_size < kFileHeaderSize || !readAt(m_fd.get(), header, kFileHeaderSize, 0)
        || std::string_view(header).substr(0, kFileMagic.size()) != kFileMagic
        || LoadU32(header, 8) != locked_log::kFileVersion)
        return damaged(m_path);
    return Status::ok();
}

// The index file when it agrees with the records (its first entry is the
// first record, its last one the record of the number its count gives, no
// sound record follows that one, and it has no more entries than the file
// has room for records), else the offsets found by walking the records'
// lengths.
void LockedLog::loadOffsets()
{
    if (m_index) {
        UniqueFd index(::open(m_index->c_str(), O_RDONLY | O_CLOEXEC));
        const std::uint64_t size = index.isValid() ? locked_log::fileSize(index.get()) : 0;
        if (index.isValid() && size % 8 == 0) {
            m_indexFd = std::move(index);
            m_count = size / 8;
            if (m_count == 0 ? m_size == kFileHeaderSize : indexAgrees())
                return;
            m_indexFd.reset();
        }
    }
    m_offsets = walkedOffsets();
    m_count = m_offsets.size();
    m_staleIndex = m_index.has_value();
}

std::vector<std::uint64_t> LockedLog::walkedOffsets() const
{
    std::vector<std::uint64_t> offsets;
    std::uint64_t offset = kFileHeaderSize;
    std::uint32_t oldest = 0;
    for (;;) {
        if (const std::optional<std::uint32_t> length = LengthAt(offset)) {
            if (offsets.empty())
                oldest = numberAt(offset).value_or(0);
            offsets.push_back(offset);
            offset += *length;
            continue;
        }
        // A damaged record: the walk goes on at the next sound one, and the
        // records it skips keep their numbers, each with the damaged offset,
        // so that a read of them reports the damage.
        const auto expected = static_cast<std::uint32_t>(oldest + offsets.size());
        const std::optional<std::uint64_t> next = offsets.empty() ? std::nullopt : nextSound(offset, expected);
        if (!next)
            break;
        offsets.insert(offsets.end(), *numberAt(*next) - expected, offset);
        offset = *next;
    }
    return offsets;
}

// The index was checked at its first and last entries only: one written
// for other records (the file was put back from a copy, the index stayed)
// can agree there and lead into the middle of records between them.
bool LockedLog::leaveIndex()
{
    if (!m_indexFd.isValid())
        return false;
    std::vector<std::uint64_t> walked = walkedOffsets();
    if (walked.size() != m_count)
        return false;
    m_offsets = std::move(walked);
    m_indexFd.reset();
    m_indexEntries.Forget();
    m_staleIndex = true;
    return true;
}

// Writers hold the log exclusively, so under any hold of it no write of the
// index is under way; a reader that has it open goes on reading its own copy.
void LockedLog::removeIndexFile() const
{
    if (m_index)
        (void)::unlink(m_index->c_str());
}

Result<std::string_view> LockedLog::numberedRecord(std::size_t k, std::uint32_t number) const
{
    const Result<std::string_view> record = RecordAt(k);
    if (record && LoadU32(*record, 8) != number)
        return damaged(m_path);
    return record;
}

Result<std::string_view> LockedLog::NumberedRecord(std::size_t k, std::uint32_t number)
{
    Result<std::string_view> record = numberedRecord(k, number);
    if (!record && leaveIndex()) {
        record = numberedRecord(k, number);
        if (record)
            removeIndexFile();
    }
    return record;
}

Status LockedLog::ReadViews(
    std::int64_t next, std::uint32_t oldest, bool forwards, std::size_t limit, RecordViews& into)
{
    Status read = readViews(next, oldest, forwards, limit, into);
    if (!read && leaveIndex()) {
        read = readViews(next, oldest, forwards, limit, into);
        if (read)
            removeIndexFile();
    }
    return read;
}

std::optional<std::uint32_t> LockedLog::numberAt(std::uint64_t offset) const
{
    const std::optional<std::string_view> field = recordBytes(offset + 8, 4);
    if (!field)
        return std::nullopt;
    return LoadU32(*field, 0);
}

// Past the damaged record at `offset`, numbered `expected`, the first place
// where a sound record starts (records lie on 4-byte bounds) whose number
// the bytes skipped have room to account for.
std::optional<std::uint64_t> LockedLog::nextSound(std::uint64_t offset, std::uint32_t expected) const
{
    RecordView view;
    for (std::uint64_t at = offset + 4; at + kRecordFixedSize + 4 <= m_size; at += 4) {
        const std::optional<std::string_view> signature = recordBytes(at + 4, 4);
        if (!signature || LoadU32(*signature, 0) != kRecordSignature)
            continue;
        const std::optional<std::uint32_t> length = LengthAt(at);
        const std::optional<std::string_view> bytes = length ? recordBytes(at, *length) : std::nullopt;
        if (!bytes || !ParseRecordInto(*bytes, view) || view.recordNumber <= expected)
            continue;
        if (std::uint64_t(view.recordNumber - expected) * (kRecordFixedSize + 4) <= at - offset)
            return at;
    }
    return std::nullopt;
}

bool LockedLog::recordStartsAt(std::uint64_t offset, std::uint32_t number) const
{
    const std::optional<std::string_view> signature = LengthAt(offset) ? recordBytes(offset + 4, 4) : std::nullopt;
    return signature && LoadU32(*signature, 0) == kRecordSignature && numberAt(offset) == number;
}

bool LockedLog::indexAgrees() const
{
    // Every record takes at least its fixed part and its closing length: an
    // index of more entries than the records fit in names no count to go by.
    if (m_count > (m_size - kFileHeaderSize) / (kRecordFixedSize + 4))
        return false;
    const std::optional<std::uint64_t> first = Offset(0);
    const std::optional<std::uint64_t> last = Offset(m_count - 1);
    const std::optional<std::uint32_t> oldest = first == kFileHeaderSize ? numberAt(*first) : std::nullopt;
    if (!oldest || !last)
        return false;
    const auto newest = static_cast<std::uint32_t>(*oldest + m_count - 1);
    if (!recordStartsAt(*last, newest))
        return false;
    // A file put back from a copy (a backup restored) can hold records past
    // the ones an index of fewer records names, and its last entry can fall
    // on one of them when the records are of the same sizes: a sound record
    // right after the last one indexed is the file's, not what an
    // interrupted append left behind, and the index does not agree.
    const std::uint64_t end = *last + *LengthAt(*last);
    return end == m_size || newest == UINT32_MAX || !recordStartsAt(end, newest + 1);
}

// Appends one entry, or writes the whole index when it was rebuilt.
Status LockedLog::writeIndex(std::uint64_t offset)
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
    if (!index.isValid() || ::ftruncate(index.get(), static_cast<off_t>(at)) != 0 || !writeAt(index.get(), bytes, at))
        return fromErrno("cannot write event log index " + m_index->string(), errno);
    m_staleIndex = false;
    ++m_count;
    return Status::ok();
}

} // namespace tw::eventlog

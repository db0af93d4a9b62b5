/*
 * Keeps an event log on disk by opening and locking its file for each operation, so an
 * EventLogFile carries a path and, for a backup, an open descriptor, but no lock. Reads pass
 * through lockToRead and openToRead, which yield the locked log with its extent; Hold keeps that
 * pair alive in a HeldLog, so that several reads see one unchanged state. Append and Clear open
 * the log for writing and refuse a backup. Backup and Clear share copyRecords, which puts a
 * finished copy in place while the log is still locked.
 */
#include "platform/eventlog/EventLogFile.h"

#include "base/ControlCharacters.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/eventlog/LockedLog.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/PrivateFolders.h"
#include "platform/posix/SettingPaths.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::eventlog {
namespace {

// Bounds the memory a backup needs: the log is copied in pieces of at most 1 MiB.
constexpr std::size_t kCopyChunk = 1024 * 1024;

// Folds A to Z only and leaves other bytes alone, whatever the locale, so "System" and "SYSTEM"
// name the same file.
std::string lowerName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

} // namespace

namespace event_log_file {

// A log open for reading under its shared lock, and its extent.
struct ReadHold {
    LockedLog log;
    LogExtent extent;
};

// Takes the outcome of the locking as it is, so callers check one result for both steps. The
// extent is read under the lock and stays true for as long as the ReadHold lives.
Result<ReadHold> openToRead(Result<LockedLog> locked, const std::filesystem::path& path)
{
    if (!locked)
        return locked.status();
    const std::optional<std::uint32_t> oldest = locked->Oldest();
    if (!oldest)
        return damaged(path);
    const LogExtent extent { locked->Count(), *oldest };
    return ReadHold { std::move(*locked), extent };
}

// Where a read from `first` starts: without one at the oldest record
// (forwards) or the newest; forwards never before the oldest.
std::int64_t firstToRead(std::optional<std::int64_t> first, bool forwards, const LogExtent& extent)
{
    // Signed 64-bit, because an empty log (oldest 0, count 0) gives -1 here. With oldest 5 and
    // count 3 the newest is 7: a forward read from 2 starts at 5, while a backward read from 9
    // stays at 9, outside the log.
    const std::int64_t newest = std::int64_t(extent.oldest) + extent.count - 1;
    const std::int64_t next = first.value_or(forwards ? extent.oldest : newest);
    return forwards && next < extent.oldest ? extent.oldest : next;
}

Status checkName(std::string_view name, std::size_t maxBytes)
{
    // ".." is refused anywhere, so "a..b" fails too. Together with the ban on slashes this keeps a
    // log's file inside its folder.
    bool sound = !name.empty() && name.size() <= maxBytes && name != "." && name.find("..") == std::string_view::npos;
    for (const char c : name)
        sound = sound && c != '/' && c != '\\' && !IsControlCharacter(c);
    if (!sound)
        return Status::error("invalid event log name", int(winerror::ERROR_INVALID_NAME));
    return Status::ok();
}

} // namespace event_log_file

std::filesystem::path EventLogFolder()
{
    // Whole at once: a program that keeps it may enter another folder later.
    std::filesystem::path folder = wholeSettingPath("TARNWELL_EVENTLOG_FOLDER");
    return folder.empty() ? "/var/lib/tarnwell/eventlog" : folder;
}

Status CheckLogName(std::string_view logName)
{
    // The log's files add ".evt" and ".evx" to the name, and a folder entry
    // holds 255 bytes.
    return event_log_file::checkName(logName, 255 - std::string_view(".evt").size());
}

Status CheckSourceName(std::string_view sourceName)
{
    return event_log_file::checkName(sourceName, 255);
}

Result<EventLogFile> EventLogFile::OpenLog(const std::filesystem::path& folder, std::string_view logName, bool create)
{
    if (Status status = CheckLogName(logName); !status)
        return status;
    if (Status made = create ? makePrivateFolders(folder) : Status::ok(); !made)
        return fromErrno("cannot create event log folder " + folder.string(), made.code());
    EventLogFile log(folder / (lowerName(logName) + ".evt"), true);
    // Opened to make the files when asked, and to report a missing or unusable log now. The lock
    // goes when this function returns; later calls open the file again by its path.
    auto locked = LockedLog::Open(log.m_path, log.indexPath(), create, create);
    if (!locked)
        return locked.status();
    return log;
}

Result<EventLogFile> EventLogFile::OpenBackup(const std::filesystem::path& path)
{
    auto held = std::make_shared<const UniqueFd>(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!held->isValid())
        return fromErrno("cannot open event log " + path.string(), errno);
    EventLogFile log(path, false);
    // Set before lockToRead, which would otherwise open the file by name. Copies share the
    // descriptor, and it closes with the last of them.
    log.m_held = std::move(held);
    if (auto locked = log.lockToRead(); !locked)
        return locked.status();
    return log;
}

std::filesystem::path EventLogFile::indexPath() const
{
    std::filesystem::path index = m_path;
    index.replace_extension(".evx");
    return index;
}

std::optional<std::filesystem::path> EventLogFile::readIndex() const
{
    return m_live ? std::optional(indexPath()) : std::nullopt;
}

Result<LockedLog> EventLogFile::lockToRead() const
{
    if (m_held)
        return LockedLog::OpenHeld(m_path, m_held->get());
    return LockedLog::Open(m_path, readIndex(), false, false);
}

Result<LogExtent> EventLogFile::Extent() const
{
    auto held = event_log_file::openToRead(lockToRead(), m_path);
    if (!held)
        return held.status();
    return held->extent;
}

Result<std::string> EventLogFile::Record(std::uint32_t number) const
{
    auto held = event_log_file::openToRead(lockToRead(), m_path);
    if (!held)
        return held.status();
    const LogExtent& extent = held->extent;
    // Wraps when the number is below the oldest, so k may be used only after the check that
    // follows. With oldest 5, number 7 gives k = 2, while number 3 wraps and is refused by the
    // second condition.
    const std::uint32_t k = number - extent.oldest;
    if (extent.count == 0 || number < extent.oldest || k >= extent.count)
        return Status::error("no such event record", int(winerror::ERROR_INVALID_PARAMETER));
    auto bytes = held->log.NumberedRecord(k, number);
    if (!bytes)
        return bytes.status();
    return std::string(*bytes);
}

Result<RecordBatch> EventLogFile::ReadRecords(std::optional<std::int64_t> first, bool forwards, std::size_t limit) const
{
    auto held = Hold();
    if (!held)
        return held.status();
    return held->ReadRecords(first, forwards, limit);
}

Status EventLogFile::ReadViews(
    std::optional<std::int64_t> first, bool forwards, std::size_t limit, RecordViews& into) const
{
    // Cleared before the lock is tried, so a failed open leaves no records of an earlier read
    // behind.
    into.records.clear();
    auto held = Hold();
    if (!held)
        return held.status();
    return held->ReadViews(first, forwards, limit, into);
}

Result<HeldLog> EventLogFile::Hold() const
{
    auto held = event_log_file::openToRead(lockToRead(), m_path);
    if (!held)
        return held.status();
    return HeldLog(std::make_unique<event_log_file::ReadHold>(std::move(*held)));
}

HeldLog::HeldLog(std::unique_ptr<event_log_file::ReadHold> hold)
    : m_hold(std::move(hold))
{
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// ReadHold, which only this file defines.
HeldLog::HeldLog(HeldLog&& other) noexcept = default;
HeldLog& HeldLog::operator=(HeldLog&& other) noexcept = default;
HeldLog::~HeldLog() = default;

const LogExtent& HeldLog::Extent() const
{
    return m_hold->extent;
}

Result<RecordBatch> HeldLog::ReadRecords(std::optional<std::int64_t> first, bool forwards, std::size_t limit) const
{
    LockedLog& log = m_hold->log;
    RecordBatch batch;
    batch.extent = m_hold->extent;
    // Capped by the log's size, so a very large limit does not reserve memory that the records
    // could never fill.
    batch.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(limit, log.Size())));
    batch.next = event_log_file::firstToRead(first, forwards, batch.extent);
    // A piece at a time, until a record does not fit or none is left.
    RecordViews views;
    for (bool firstPiece = true;; firstPiece = false) {
        // What is left of the limit shrinks with each piece: with a limit of 100 and 80 bytes
        // taken, the next piece may hold 20.
        const std::size_t room = std::min(limit - batch.bytes.size(), kMaxPiece);
        if (Status read = log.ReadViews(batch.next, batch.extent.oldest, forwards, room, views); !read)
            return read;
        // Later pieces report the length of their own first record, so only the first piece may
        // set this.
        if (firstPiece)
            batch.firstLength = views.firstLength;
        if (views.records.empty())
            break;
        for (const RecordView& record : views.records)
            batch.bytes += record.bytes;
        batch.records += static_cast<std::uint32_t>(views.records.size());
        // The next piece goes on where this one stopped, in the same direction.
        batch.next = views.next;
    }
    return batch;
}

Status HeldLog::ReadViews(std::optional<std::int64_t> first, bool forwards, std::size_t limit, RecordViews& into) const
{
    into.records.clear();
    // Set before the read, because the starting record and the oldest number below are taken from
    // it.
    into.extent = m_hold->extent;
    Status read = m_hold->log.ReadViews(
        event_log_file::firstToRead(first, forwards, into.extent), into.extent.oldest, forwards, limit, into);
    // A read that fails part way must not leave some views looking like a result.
    if (!read)
        into.records.clear();
    return read;
}

Result<std::uint32_t> EventLogFile::Append(const NewEvent& event, std::uint32_t timeWritten) const
{
    if (!m_live)
        return Status::error("a backup event log is read-only", int(winerror::ERROR_ACCESS_DENIED));
    // Held from here until the record is written, so two writers cannot work out the same number.
    auto locked = LockedLog::Open(m_path, indexPath(), true, true);
    if (!locked)
        return locked.status();
    const std::optional<std::uint32_t> oldest = locked->Oldest();
    const std::optional<std::uint64_t> end = locked->End();
    if (!oldest || !end)
        return damaged(m_path);
    // Numbers never start again below the oldest: the reads go by number
    // from the oldest on, and a record numbered 0 after 4294967295 would
    // make every read of the log reach a record of the wrong number.
    const std::uint64_t next = locked->Count() == 0 ? 1 : std::uint64_t(*oldest) + locked->Count();
    if (next > std::numeric_limits<std::uint32_t>::max())
        return Status::error("the event log is full", int(winerror::ERROR_LOG_FILE_FULL));
    const auto number = static_cast<std::uint32_t>(next);
    // Encoded before anything is written, so an event that cannot be encoded leaves the log
    // unchanged.
    auto record = EncodeRecord(event, number, timeWritten);
    if (!record)
        return record.status();
    if (Status status = locked->Append(*record, *end); !status)
        return status;
    return number;
}

namespace {

// Copies the header and the records [header, end) of the locked log into a
// new file at `target`. The copy is written beside it under a name of its
// own and put in place whole, never over a file, so a reader that opens
// `target` finds a whole backup or none; a failure leaves neither file.
Status copyRecords(const LockedLog& log, std::uint64_t end, const std::filesystem::path& target)
{
    // Beside the target, because a rename works only within one file system. mkostemp then fills
    // in the pattern in place, so this string becomes the name that the rename and unlink use.
    std::string temporary = temporaryPatternBeside(target.string(), ".XXXXXX");
    UniqueFd out(::mkostemp(temporary.data(), O_CLOEXEC)); // mode 0600
    if (!out.isValid())
        return fromErrno("cannot create backup " + target.string(), errno);
    bool written = writeAt(out.get(), fileHeader(), 0);
    std::string chunk;
    // An empty log has its end at the header, so the loop does not run and the backup is a bare
    // header. With an end of 2500000 the pieces are 1048576, 1048576 and 402832 bytes.
    for (std::uint64_t at = kFileHeaderSize; written && at < end; at += chunk.size()) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, end - at));
        written = readAt(log.Fd(), chunk, size, at) && writeAt(out.get(), chunk, at);
    }
    // The data must reach the disk before the file gets its final name, or a crash could leave an
    // incomplete backup there.
    written = written && ::fsync(out.get()) == 0;
    // Saved at once, since close may change errno. A close error counts only if all before it went
    // well, so the first failure is the one reported.
    int error = errno;
    if (out.close() != 0 && written) {
        written = false;
        error = errno;
    }
    // RENAME_NOREPLACE makes the check for an existing target and the move one step, so a file
    // created meanwhile is not overwritten.
    if (written && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return Status::ok();
    const bool placed = written;
    // Only the rename failed, so its errno replaces the saved one, and it must be read before
    // unlink can change it.
    if (placed)
        error = errno;
    ::unlink(temporary.c_str());
    return fromErrno((placed ? "cannot create backup " : "cannot write backup ") + target.string(), error);
}

} // namespace

Status EventLogFile::Backup(const std::filesystem::path& target) const
{
    // The lock lasts through the copy, so no append or clear can change the records meanwhile.
    auto locked = lockToRead();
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
    // One lock covers both the backup and the truncation; if it were released between them, a
    // record appended then would be lost without being in the backup.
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

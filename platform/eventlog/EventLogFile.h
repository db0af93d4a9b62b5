#pragma once
// An event log on disk: the records of one log in one file, read forward
// and backward by record number, appended to, backed up and cleared.
//
// Live logs live in the event-log folder of the machine area, one file per
// log name, so that tests and private installations use a folder of their
// own:
//   TARNWELL_EVENTLOG_FOLDER  default /var/lib/tarnwell/eventlog
//   <folder>/<name>.evt       the records (below); <name> is the log name in
//                             lower case (log names compare without ASCII case)
//   <folder>/<name>.evx       the index: per record, oldest first, the u64
//                             little-endian offset of the record in the .evt
//                             file; derived data, rebuilt from the .evt file
//                             when it is missing or does not agree; an index
//                             that a read finds leading elsewhere than to its
//                             records (a file put back under it) is removed,
//                             and the next write rebuilds it
// A log name is 1 to 251 bytes (so that "<name>.evt" fits a folder entry)
// without "/", "\", "..", control characters, and is not "."
// (ERROR_INVALID_NAME otherwise).
//
// File layout (.evt, also the layout of backup files):
//   0   magic     8 bytes  "TWEVTLOG"
//   8   version   u32      1
//   12  reserved  u32      0
//   16  records, oldest first, each in the layout of EventRecordLayout.h,
//       numbered without gaps from the first record's number
// A log that has been cleared starts again at record number 1; numbers do
// not wrap past 4294967295.
//
// Writers take flock(2) exclusive on the .evt file, readers shared; every
// call takes the lock for its own duration only. Files are created 0600 and
// the folder 0700. An append first cuts off bytes after the last indexed
// record (what an interrupted append left behind), then writes the record
// and then its index entry. A whole record after the last indexed one (an
// append killed before its index entry, a file put back from a backup) is
// the log's: the index does not agree and is rebuilt.
//
// Failures carry Windows error codes: ERROR_FILE_NOT_FOUND for a log that
// does not exist, ERROR_INVALID_DATA for a damaged file, the code of errno
// otherwise. An EventLogFile names a live log's file only, and holds a
// backup's file open; copies are cheap, and any thread or process may use
// one at once.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/eventlog/EventRecordLayout.h"
#include "platform/eventlog/FileBlock.h"
#include "platform/posix/UniqueFd.h"

namespace tw::eventlog {

inline constexpr std::string_view kFileMagic = "TWEVTLOG";
inline constexpr std::size_t kFileHeaderSize = 16;

// The event-log folder of the machine area; a relative one made whole from
// the folder current at the call.
std::filesystem::path EventLogFolder();

// Ok for a name that can be a log's, else ERROR_INVALID_NAME.
Status CheckLogName(std::string_view logName);
// The same for an event source's name, which names a registry key and no
// file: 1 to 255 bytes.
Status CheckSourceName(std::string_view sourceName);

struct LogExtent {
    std::uint32_t count = 0;
    std::uint32_t oldest = 0; // 0 when the log is empty
};

// Records read in one go, and the log's extent at that moment.
struct RecordBatch {
    LogExtent extent;
    std::string bytes; // whole records, one after the other
    std::uint32_t records = 0;
    std::int64_t next = 0; // the record after the last one read, in the direction read
    std::uint32_t firstLength = 0; // the first record's length, also when it did not fit
};

// Records read in one go as views, for walks over many records: the bytes
// of the records read are one block of the file, held by the object and
// reused from read to read, and every record is checked and parsed once.
// The views stay valid until the next read into the object.
struct RecordViews {
    LogExtent extent;
    std::vector<RecordView> records; // in the order read
    std::int64_t next = 0; // as in RecordBatch
    std::uint32_t firstLength = 0; // as in RecordBatch
    FileBlock block; // the bytes the views point into
};

class LockedLog;

namespace event_log_file {
struct ReadHold;
} // namespace event_log_file

// A log held open under its shared lock for many reads, as one walk over it
// makes them: the file is opened and its index checked once, and appends and
// clears wait until the hold goes. The reads are those of EventLogFile. One
// thread.
class HeldLog {
public:
    HeldLog(HeldLog&& other) noexcept;
    HeldLog& operator=(HeldLog&& other) noexcept;
    ~HeldLog();

    // The log's extent while it is held.
    const LogExtent& Extent() const;
    Result<RecordBatch> ReadRecords(std::optional<std::int64_t> first, bool forwards, std::size_t limit) const;
    Status ReadViews(std::optional<std::int64_t> first, bool forwards, std::size_t limit, RecordViews& into) const;

private:
    friend class EventLogFile;
    explicit HeldLog(std::unique_ptr<event_log_file::ReadHold> hold);

    std::unique_ptr<event_log_file::ReadHold> m_hold;
};

class EventLogFile {
public:
    // The live log `logName` in `folder`. `create` makes an empty log when
    // the file does not exist; otherwise a missing file fails.
    static Result<EventLogFile> OpenLog(const std::filesystem::path& folder, std::string_view logName, bool create);
    // A backup file (or any file of the layout) at `path`, for reading. It
    // stays open with the object and its copies, and every read is of that
    // file, whatever is put at `path` later.
    static Result<EventLogFile> OpenBackup(const std::filesystem::path& path);

    const std::filesystem::path& Path() const { return m_path; }

    Result<LogExtent> Extent() const;
    // The bytes of record `number`; ERROR_INVALID_PARAMETER when the log does
    // not hold it.
    Result<std::string> Record(std::uint32_t number) const;

    // Records from `first` on (forwards towards newer records, else towards
    // older ones), as many whole records as fit in `limit` bytes; none when
    // `first` is outside the log or its record does not fit. Without
    // `first`: from the oldest record forwards, the newest backwards. A
    // forward read from before the oldest record starts at the oldest.
    Result<RecordBatch> ReadRecords(std::optional<std::int64_t> first, bool forwards, std::size_t limit) const;
    // The same records as views into `into`, read from the file in one
    // piece of about `limit` bytes, under one lock. Where the records do
    // not lie one after the other in the file (a damaged index), the views
    // stop before the first that lies outside that piece; a read from there
    // goes on.
    Status ReadViews(std::optional<std::int64_t> first, bool forwards, std::size_t limit, RecordViews& into) const;
    // The log held for the reads of one walk (HeldLog).
    Result<HeldLog> Hold() const;

    // Appends the event with the next record number; that number. A log
    // whose newest record is numbered 4294967295 is full (ERROR_LOG_FILE_FULL)
    // until it is cleared.
    Result<std::uint32_t> Append(const NewEvent& event, std::uint32_t timeWritten) const;
    // Writes the records to a new file at `target` (mode 0600); a file that
    // exists there already fails with ERROR_ALREADY_EXISTS. The file appears
    // at `target` whole, so another process never opens it part written.
    Status Backup(const std::filesystem::path& target) const;
    // Removes every record; with a backup path, the backup is written first
    // and a failed backup leaves the log as it was.
    Status Clear(const std::filesystem::path& backup) const;

private:
    EventLogFile(std::filesystem::path path, bool live)
        : m_path(std::move(path))
        , m_live(live)
    {
    }

    std::filesystem::path indexPath() const;
    // The index a read goes by: the live log's; none for a backup.
    std::optional<std::filesystem::path> readIndex() const;
    // The file held for reading under its shared lock: a backup's open file,
    // a live log's file by its name.
    Result<LockedLog> lockToRead() const;

    std::filesystem::path m_path;
    bool m_live;
    std::shared_ptr<const UniqueFd> m_held; // a backup's open file
};

} // namespace tw::eventlog

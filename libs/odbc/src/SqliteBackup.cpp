#include "libs/odbc/src/SqliteBackup.h"

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>
#include <string_view>
#include <thread>

#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

namespace tw::odbc {

namespace sqlite_backup {

constexpr std::string_view kHeader { "SQLite format 3\0", 16 };
// How long the copy waits for a writer to finish its transaction.
constexpr int kBusyMilliseconds = 30000;

struct CloseDatabase {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// The database at `path`; the connection even when it failed to open, for
// its message.
int openDatabase(const std::string& path, int flags, Database& database)
{
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, flags, nullptr);
    database.reset(opened);
    return result;
}

std::string reason(sqlite3* database, int result)
{
    return database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(result);
}

} // namespace sqlite_backup

bool isSqliteDatabase(const std::string& path)
{
    using namespace sqlite_backup;
    bool database = false;
    // The look runs on a thread with a descriptor table of its own: the
    // record locks of this process's connections to the file belong to the
    // process's table, which closing the descriptor opened here leaves alone.
    std::thread looker([&path, &database] {
        if (::unshare(CLONE_FILES) != 0)
            return;
        // What the path leads to now, held without opening it (a FIFO would
        // wait for a writer, a device would be started), and opened for
        // reading only as that very file once it is seen to be a regular one.
        const UniqueFd found(::open(path.c_str(), O_PATH | O_CLOEXEC));
        struct stat facts { };
        if (!found.isValid() || ::fstat(found.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
            return;
        const std::string same = "/proc/thread-self/fd/" + std::to_string(found.get());
        const UniqueFd file(::open(same.c_str(), O_RDONLY | O_CLOEXEC));
        char header[kHeader.size()];
        database = file.isValid() && readExactlyAt(file.get(), header, sizeof(header), 0)
            && std::string_view(header, sizeof(header)) == kHeader;
    });
    looker.join();
    return database;
}

bool backupSqliteDatabase(
    const std::string& source, const std::string& target, const std::string& shownTarget, std::string& error)
{
    using namespace sqlite_backup;
    Database from;
    int result = openDatabase(source, SQLITE_OPEN_READONLY, from);
    if (result != SQLITE_OK) {
        error = "Error reading from " + source + ": " + reason(from.get(), result);
        return false;
    }
    sqlite3_busy_timeout(from.get(), kBusyMilliseconds);
    Database to;
    result = openDatabase(target, SQLITE_OPEN_READWRITE, to);
    // The target is a new file that the caller removes on failure: it needs
    // no journal, and one beside it would need a longer name than the
    // target may have.
    if (result == SQLITE_OK) {
        result = sqlite3_exec(to.get(), "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    }
    if (result != SQLITE_OK) {
        error = "Error writing to " + shownTarget + ": " + reason(to.get(), result);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (backup == nullptr) {
        error = "Error copying " + source + " to " + shownTarget + ": " + sqlite3_errmsg(to.get());
        return false;
    }
    // All pages in one step: the source stays read-locked from the first page
    // to the last, so no writer changes it in between.
    result = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE || finished != SQLITE_OK) {
        error = "Error copying " + source + " to " + shownTarget + ": "
            + sqlite3_errstr(result != SQLITE_DONE ? result : finished);
        return false;
    }
    return true;
}

} // namespace tw::odbc

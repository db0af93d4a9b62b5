#include "libs/odbc/src/DataSourceFunctions.h"
#include "libs/odbc/src/Folders.h"
#include "libs/odbc/src/SqliteBackup.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <random>

namespace tw::odbc {

namespace {

constexpr size_t kBlockSize = 65536;

// The folder of the running program with a trailing "/", or nothing.
std::string programFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path)) {
        return {};
    }
    const std::string file(path, static_cast<size_t>(length));
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Opens a new file beside `destination` under a name no one else holds, cut
// to fit a folder entry.
UniqueFd createTemporary(const std::string& destination, mode_t mode, std::string& name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPatternBeside(destination, ".tmp" + std::to_string(random()));
        UniqueFd fd(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.isValid() || errno != EEXIST) {
            return fd;
        }
    }
    return UniqueFd();
}

// Copies the open `in` into the open `out`; the failure's message in `error`.
// The block is on the heap: callers include script threads with small
// stacks.
bool copyContents(int in, int out, const std::string& source, const std::string& destination, std::string& error)
{
    const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(kBlockSize);
    for (;;) {
        const ssize_t got = read(in, block.get(), kBlockSize);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = "Error reading from " + source;
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!writeAll(out, block.get(), static_cast<size_t>(got))) {
            error = "Error writing to " + destination;
            return false;
        }
    }
}

// Removes the files SQLite keeps beside a database under its name: the
// rollback journal, the write-ahead log and the log's index. Left there by
// the database a copy replaces (still open elsewhere, or killed), or by one
// that once had the name, they would be read as the copy's own on its next
// open: SQLite rolls a journal back into the database file and reads a
// log's pages over it, whatever file now has the name.
void removeCompanions(const std::string& database)
{
    for (const char* suffix : { "-journal", "-wal", "-shm" }) {
        unlink((database + suffix).c_str());
    }
}

} // namespace

int copyDatabase(
    std::string_view sourceArgument, std::string_view destinationArgument, bool overwrite, std::string& error)
{
    error.clear();
    std::string source(sourceArgument);
    const std::string destination(destinationArgument);
    if (source.empty()) {
        const std::string folder = programFolder();
        if (folder.empty()) {
            error = "Unable to determine current process's image.";
            return 0;
        }
        source = folder + std::string(kTemplateDatabase);
    }
    if (!overwrite && access(destination.c_str(), F_OK) == 0) {
        error = "File exists, not overwritten.";
        return 1;
    }
    std::string failedFolder;
    if (!createMissingFolders(destination, failedFolder)) {
        error = "Cannot create " + failedFolder;
        return 0;
    }
    // A SQLite database may be in use while it is copied, by this process
    // too: SQLite copies it, and no descriptor of it is opened here, whose
    // closing would end the locks of this process's connections to it. Any
    // other file is copied as it stands, opened without waiting, as a FIFO
    // at its name would have the open wait for a writer: what is neither a
    // file nor a folder (a FIFO, a device, a socket) is no database, and a
    // folder fails at its first read.
    const bool database = isSqliteDatabase(source);
    UniqueFd in(database ? -1 : open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat facts { };
    const bool found = database ? stat(source.c_str(), &facts) == 0 : fstat(in.get(), &facts) == 0;
    if (!database && (!found || !(S_ISREG(facts.st_mode) || S_ISDIR(facts.st_mode)))) {
        error = "Cannot open " + source;
        return 0;
    }
    // The owner may read and write the copy; the group and others no more
    // than the source and the file it replaces allow them.
    mode_t mode = 0666;
    if (found) {
        mode &= facts.st_mode | 0600;
    }
    if (stat(destination.c_str(), &facts) == 0) {
        mode &= facts.st_mode | 0600;
    }
    std::string temporary;
    UniqueFd out = createTemporary(destination, mode, temporary);
    if (!out.isValid()) {
        error = "Cannot create " + destination;
        return 0;
    }
    bool copied = database ? backupSqliteDatabase(source, temporary, destination, error)
                           : copyContents(in.get(), out.get(), source, destination, error);
    if (out.close() != 0 && copied) {
        error = "Error writing to " + destination;
        copied = false;
    }
    if (copied) {
        // Without overwrite a file that appeared meanwhile is still kept,
        // and so is what SQLite keeps beside it.
        if (database && (overwrite || access(destination.c_str(), F_OK) != 0)) {
            removeCompanions(destination);
        }
        const unsigned flags = overwrite ? 0 : RENAME_NOREPLACE;
        if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, destination.c_str(), flags) != 0) {
            const bool exists = errno == EEXIST;
            unlink(temporary.c_str());
            error = exists ? "File exists, not overwritten." : "Cannot create " + destination;
            return exists ? 1 : 0;
        }
        return 1;
    }
    unlink(temporary.c_str());
    return 0;
}

} // namespace tw::odbc

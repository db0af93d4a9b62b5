#include "platform/odbc/DataSourceInstaller.h"

#include "platform/posix/AtomicFile.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

#include <odbcinst.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

// Where the driver manager finds its files: exported by libodbcinst, but
// declared only in its own headers.
extern "C" {
BOOL _odbcinst_SystemINI(char* fileName, BOOL verify);
BOOL _odbcinst_UserINI(char* fileName, BOOL verify);
}

namespace tw::odbc {

namespace {

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The installer trims the blanks at both ends of a name or value: a data
// source "main " is stored as a second "[main]", a database "/srv/a.db "
// as "/srv/a.db".
bool hasEdgeBlank(std::string_view text)
{
    constexpr std::string_view blanks = " \t";
    return !text.empty()
        && (blanks.find(text.front()) != std::string_view::npos || blanks.find(text.back()) != std::string_view::npos);
}

std::string installerMessages()
{
    std::string messages;
    for (WORD record = 1; record <= 8; ++record) {
        DWORD code = 0;
        char message[1024] = {};
        WORD length = 0;
        if (SQLInstallerError(record, &code, message, sizeof(message), &length) != SQL_SUCCESS) {
            break;
        }
        messages += (messages.empty() ? "" : "\n") + std::string(message);
    }
    return messages;
}

// Whether odbc.ini holds `value` under `key` of data source `name`.
bool holdsValue(const std::string& name, const std::string& key, const std::string& value)
{
    // One byte more than the value, so that a longer stored value differs.
    std::string stored(value.size() + 2, '\0');
    const int length = SQLGetPrivateProfileString(
        name.c_str(), key.c_str(), "", stored.data(), static_cast<int>(stored.size()), "odbc.ini");
    return length >= 0 && std::string_view(stored.data(), static_cast<std::size_t>(length)) == value;
}

// The installer rewrites odbc.ini in place, so a write the disk cannot take
// whole leaves the file cut, the data sources after the cut lost with it. A
// copy of the file as it was is made beside it first (a failure there
// leaves the file unwritten) and renamed back over it should the data
// source not be stored: the rename needs no room on the disk.
class KeptOdbcIni {
public:
    // Copies the file of `scope`; nothing to keep when there is no regular
    // file (the installer makes it, and a link it writes through is not
    // replaced). An error when the copy cannot be made.
    static Result<KeptOdbcIni> keep(DataSourceScope scope)
    {
        KeptOdbcIni kept;
        char name[4097] = {};
        if (!(scope == DataSourceScope::System ? _odbcinst_SystemINI(name, 0) : _odbcinst_UserINI(name, 0)))
            return kept;
        struct stat facts { };
        if (::lstat(name, &facts) != 0 || !S_ISREG(facts.st_mode))
            return kept;
        const UniqueFd file(::open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        std::string bytes;
        if (!file.isValid() || !readWhole(file.get(), bytes, static_cast<std::size_t>(facts.st_size)))
            return Status::error("odbc.ini cannot be read: " + std::string(std::strerror(errno)));
        const std::string copy = temporaryPatternBeside(name, ".kept-" + std::to_string(::getpid()));
        if (Status copied = writeFileAtomically(copy, bytes, facts.st_mode & 07777); !copied)
            return Status::error("odbc.ini cannot be kept as it was: " + copied.message());
        kept.m_file = name;
        kept.m_copy = copy;
        kept.m_bytes = std::move(bytes);
        return kept;
    }
    KeptOdbcIni(KeptOdbcIni&& other) noexcept
        : m_file(std::move(other.m_file))
        , m_copy(std::exchange(other.m_copy, {}))
        , m_bytes(std::move(other.m_bytes))
    {
    }
    KeptOdbcIni(const KeptOdbcIni&) = delete;
    KeptOdbcIni& operator=(const KeptOdbcIni&) = delete;
    KeptOdbcIni& operator=(KeptOdbcIni&&) = delete;
    ~KeptOdbcIni()
    {
        if (!m_copy.empty())
            ::unlink(m_copy.c_str());
    }
    // Puts the file back as it was, unless it still is (a write refused
    // before it began keeps its file, owner included); false when it could
    // not be.
    bool putBack()
    {
        if (m_copy.empty())
            return true;
        const UniqueFd file(::open(m_file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        std::string now;
        if (file.isValid() && readWhole(file.get(), now, m_bytes.size()) && now == m_bytes)
            return true;
        if (::rename(m_copy.c_str(), m_file.c_str()) != 0)
            return false;
        m_copy.clear();
        return true;
    }

private:
    KeptOdbcIni() = default;
    std::string m_file;
    std::string m_copy; // empty when nothing is kept, or it was put back
    std::string m_bytes; // the file as it was
};

} // namespace

Status writeDataSource(DataSourceScope scope, const std::string& name, const std::string& driver,
    const std::vector<std::pair<std::string, std::string>>& attributes)
{
    // A line break would let a value add its own keys (such as Driver=) to odbc.ini.
    bool lineBreak = holdsLineBreak(name) || holdsLineBreak(driver);
    for (const auto& [key, value] : attributes) {
        lineBreak = lineBreak || holdsLineBreak(key) || holdsLineBreak(value);
    }
    if (lineBreak) {
        return Status::error("values must not hold line breaks");
    }
    bool edgeBlank = hasEdgeBlank(name) || hasEdgeBlank(driver);
    for (const auto& [key, value] : attributes) {
        edgeBlank = edgeBlank || hasEdgeBlank(key) || hasEdgeBlank(value);
    }
    if (edgeBlank) {
        return Status::error("values must not begin or end with blanks");
    }
    SQLSetConfigMode(scope == DataSourceScope::System ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    Result<KeptOdbcIni> kept = KeptOdbcIni::keep(scope);
    if (!kept) {
        SQLSetConfigMode(ODBC_BOTH_DSN);
        return kept.status();
    }
    bool written = SQLWriteDSNToIni(name.c_str(), driver.c_str());
    for (const auto& [key, value] : attributes) {
        written = written && SQLWritePrivateProfileString(name.c_str(), key.c_str(), value.c_str(), "odbc.ini");
    }
    std::string messages = written ? std::string() : installerMessages();
    // The installer rewrites the file in place and says nothing of a write
    // that fails (a full disk): what it reports written is read back.
    bool stored = written && holdsValue(name, "Driver", driver);
    for (const auto& [key, value] : attributes)
        stored = stored && holdsValue(name, key, value);
    if (written && !stored)
        messages = "the data source could not be stored in odbc.ini";
    if (!stored && !kept->putBack())
        messages += (messages.empty() ? "" : "\n") + std::string("odbc.ini could not be put back as it was");
    // Restoring the mode clears the installer's error records, so it comes last.
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return stored ? Status::ok() : Status::error(messages);
}

} // namespace tw::odbc

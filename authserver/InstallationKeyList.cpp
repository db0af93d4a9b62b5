/*
 * Keeps the installation keys of one slot as fixed-size records in a file of their own. Update is
 * the path for changes: it takes the slot's lock, loads the list, lets the caller's function edit
 * it and saves the result. Load accepts a file as a whole or not at all, and Save replaces it in
 * one step, so a reader without the lock finds either the old list or the new one. Find gives
 * positions that GetAt and RemoveAt take.
 */
#include "authserver/InstallationKeyList.h"

#include "authserver/ServerLog.h"

#include "common/net/LastError.h"
#include "common/text/Format.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"
#include "platform/winerror/LastErrorCode.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::authserver {
namespace {

// The exclusive lock of one slot's file, held while the object lives.
class SlotLock {
public:
    // The lock file is created when absent and stays after release: were it deleted, one process
    // could hold the old file while another locks a new one. A symbolic link at this path makes
    // the open fail.
    explicit SlotLock(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        // Waits until the current holder lets go; a signal that interrupts the wait only starts it
        // again.
        while (m_fd.isValid() && ::flock(m_fd.get(), LOCK_EX) != 0 && errno == EINTR) { }
    }

    bool Held() const { return m_fd.isValid(); }

private:
    UniqueFd m_fd; // closing releases the lock
};

// Accepts a record only if it has no component bit outside the known four and its use count is not
// below kUnlimitedUses, the lowest value allowed.
bool isRecordAsWritten(const CInstallationKeyRecord& record)
{
    constexpr std::uint32_t known = kComponentConsoles | kComponentAgents | kComponentAuthServer | kComponentProxies;
    return (record.components & ~known) == 0 && record.usesLeft >= kUnlimitedUses;
}

} // namespace

CInstallationKeyList::CInstallationKeyList(std::string folder, int keyNumber)
    : m_folder(std::move(folder))
    , m_keyNumber(keyNumber)
{
}

std::string CInstallationKeyList::FilePath() const
{
    return text::FormatText("%s/InstKey%d.dat", m_folder.c_str(), m_keyNumber);
}

// Tells only that the path is there; Load may still fail on the file or ignore it.
bool CInstallationKeyList::Exists() const
{
    return ::access(FilePath().c_str(), F_OK) == 0;
}

CInstallationKeyList::LoadResult CInstallationKeyList::Load()
{
    // Cleared first, so Failed and Ignored leave an empty list and not the records of an earlier
    // load.
    m_records.clear();
    const std::string path = FilePath();
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // A slot that has no file yet is a valid empty list, not an error.
    if (!fd.isValid() && errno == ENOENT)
        return LoadResult::Loaded;
    std::vector<std::uint8_t> bytes;
    struct stat status { };
    if (!fd.isValid() || ::fstat(fd.get(), &status) != 0
        || !readWhole(fd.get(), bytes, static_cast<std::size_t>(status.st_size))) {
        const std::string reason = text::CServerLastError(winerror::SetLastErrorFromErrno(errno)).GetText();
        GetServerLog().PrintError("Installation key file " + path + " cannot be read.", { reason });
        return LoadResult::Failed;
    }
    // Records are gathered apart from m_records until the whole file has passed. The loop stops
    // before a partial tail: with two and a half records it reads two, and the remainder check
    // below then rejects the file.
    std::vector<CInstallationKeyRecord> records;
    for (std::size_t at = 0; at + CInstallationKeyRecord::kFileBytes <= bytes.size();
         at += CInstallationKeyRecord::kFileBytes)
        records.push_back(CInstallationKeyRecord::Read(bytes.data() + at, m_keyNumber));
    if (bytes.size() % CInstallationKeyRecord::kFileBytes != 0
        || !std::all_of(records.begin(), records.end(), isRecordAsWritten)) {
        GetServerLog().PrintError("Installation key file " + path + " is not a key file; it is ignored.",
            { text::FormatText("%zu bytes; only whole records of %zu bytes with known components are read.",
                bytes.size(), CInstallationKeyRecord::kFileBytes) });
        return LoadResult::Ignored;
    }
    m_records = std::move(records);
    return LoadResult::Loaded;
}

bool CInstallationKeyList::Save() const
{
    // An empty file would be taken for a new database by a database engine
    // that could be made to open it; no file is an empty list as well.
    if (m_records.empty())
        return ::unlink(FilePath().c_str()) == 0 || errno == ENOENT;
    std::vector<std::uint8_t> bytes(m_records.size() * CInstallationKeyRecord::kFileBytes);
    for (std::size_t i = 0; i < m_records.size(); ++i)
        m_records[i].Write(bytes.data() + i * CInstallationKeyRecord::kFileBytes);

    const std::string path = FilePath();
    // The temporary file lies in the same folder because rename replaces a file in one step only
    // within one file system. mkostemp writes the final name into this string, which the later
    // rename and unlink use.
    std::string temporary = path + ".XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC)); // mode 0600
    if (!fd.isValid())
        return false;
    // Synced before the rename, so that the real name is not given to data that has yet to reach
    // the disk.
    const bool written = writeAll(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0;
    // close stands first so that it runs even after a failed write, and its own error counts too.
    // On failure the temporary file goes and the previous key file stays as it was.
    if (fd.close() != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Gives the position of the first record with this ID; an ID of another length matches none.
std::optional<std::size_t> CInstallationKeyList::Find(std::span<const std::uint8_t> keyId) const
{
    ServerLog& log = GetServerLog();
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const auto& id = m_records[i].keyId;
        log.Trace(9, "      Examining key %d : %#02x, %#02x, %#02x, %#02x, %#02x, %#02x, %#02x, %#02x",
            static_cast<int>(i), id[0], id[1], id[2], id[3], id[4], id[5], id[6], id[7]);
        // In constant time: the peer presents the ID before it is trusted,
        // and a compare that stopped at the first differing byte would let
        // it time out a stored ID byte by byte.
        if (keyId.size() == id.size() && CRYPTO_memcmp(id.data(), keyId.data(), id.size()) == 0)
            return i;
    }
    return std::nullopt;
}

// Later records move down by one: after removing position 0 of three, the last is at 1. Positions
// and GetAt pointers taken before must not be used afterwards.
void CInstallationKeyList::RemoveAt(std::size_t position)
{
    if (position < m_records.size())
        m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(position));
}

CInstallationKeyRecord* CInstallationKeyList::GetAt(std::size_t position)
{
    return position < m_records.size() ? &m_records[position] : nullptr;
}

const CInstallationKeyRecord* CInstallationKeyList::GetAt(std::size_t position) const
{
    return position < m_records.size() ? &m_records[position] : nullptr;
}

// The lock has its own file because Save puts a new file under the .dat name, and a lock on the
// old one would not hold back whoever opens the new. Declared first, it is released last, after
// the save.
CInstallationKeyList::UpdateResult CInstallationKeyList::Update(
    const std::string& folder, int keyNumber, const std::function<bool(CInstallationKeyList&)>& change)
{
    const SlotLock lock(text::FormatText("%s/InstKey%d.lock", folder.c_str(), keyNumber));
    if (!lock.Held())
        return UpdateResult::Failed;
    // Loaded only under the lock, so the change builds on what the previous holder saved.
    CInstallationKeyList list(folder, keyNumber);
    switch (list.Load()) {
    case LoadResult::Loaded:
        break;
    // Stops before the change, so a file that was not recognised is never overwritten.
    case LoadResult::Ignored:
        return UpdateResult::Ignored;
    case LoadResult::Failed:
        return UpdateResult::Failed;
    }
    // When the function returns false, its edits are dropped with the local list and the file is
    // not touched.
    if (!change(list))
        return UpdateResult::Unchanged;
    return list.Save() ? UpdateResult::Saved : UpdateResult::Failed;
}

} // namespace tw::authserver

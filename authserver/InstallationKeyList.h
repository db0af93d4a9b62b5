#pragma once
// CInstallationKeyList: the installation keys of one key slot (0-9), kept in
// the file "InstKey<n>.dat" in the server's program folder: no header, a
// sequence of 28-byte records (InstallationKeyRecord.h). A missing file is an
// empty list; a file that is not whole records with known component bits and
// a use count of -1 or more is not a key file and is ignored (logged). A list
// saved without records removes the file.
//
// Files are replaced through a temporary file in the same folder and a
// rename, with mode 0600. The command-line options and the running service
// may change the same file, so every load-change-save holds the slot's lock
// (an exclusive flock of "InstKey<n>.lock" in the same folder) from the load
// to the save: see CInstallationKeyList::Update.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authserver/InstallationKeyRecord.h"

namespace tw::authserver {

class CInstallationKeyList {
public:
    static constexpr int kKeyFiles = 10;

    // `folder`: the server's program folder, without a trailing '/'.
    CInstallationKeyList(std::string folder, int keyNumber);

    enum class LoadResult {
        Loaded, // the file's records, or none when there is no file
        Ignored, // the file is not a key file: the list is empty (logged)
        Failed, // the file could not be opened or read: the list is empty (logged)
    };
    LoadResult Load();
    // Writes all records, or removes the file when there are none; false,
    // with the old file untouched, on failure.
    bool Save() const;

    // The position of the record with this key id (8 bytes), or none; a block
    // of another size matches nothing.
    std::optional<std::size_t> Find(std::span<const std::uint8_t> keyId) const;
    void Add(const CInstallationKeyRecord& record) { m_records.push_back(record); }
    void RemoveAt(std::size_t position);
    std::size_t GetCount() const { return m_records.size(); }
    // Null outside the list.
    CInstallationKeyRecord* GetAt(std::size_t position);
    const CInstallationKeyRecord* GetAt(std::size_t position) const;
    int KeyNumber() const { return m_keyNumber; }

    enum class UpdateResult {
        Unchanged, // `change` returned false: nothing was written
        Saved,
        Ignored, // the file is not a key file: `change` did not run
        Failed, // the lock could not be taken or the file read (`change` did not run), or the save failed
    };
    // Loads the list under the slot's lock and runs `change`; when it returns
    // true the list is saved before the lock is released.
    static UpdateResult Update(
        const std::string& folder, int keyNumber, const std::function<bool(CInstallationKeyList&)>& change);

    std::string FilePath() const;
    // Whether the slot's file exists (a missing file is an empty list).
    bool Exists() const;

private:
    std::string m_folder;
    int m_keyNumber;
    std::vector<CInstallationKeyRecord> m_records;
};

} // namespace tw::authserver

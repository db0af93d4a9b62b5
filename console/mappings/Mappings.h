#pragma once
// CMappings: the session's library mappings (CMapping), kept in the
// mappings file of the user's own area (MappingsFile.h). Mapping n of the
// owner indexes that managers and pickers use is the entry at position
// n - 1. The console owns one (GetMappings); it starts empty.
//
// Load reads the file and keeps the mappings whose owner still exists: a
// registered library ("Libraries.txt") or a user account, compared exactly;
// the file is not written back. Save writes every mapping. Both work in the
// base account's area when the session's account mirrors another one (a
// user scope), else in the registered user's. Neither loads definitions:
// Reload does that, for the mappings marked for reloading.
//
// MapUser and MapLibrary find the mapping by name without regard to case;
// FindUser, FindLibrary and GetKindBits compare exactly. Owner names with
// "/", "\" or ".." (MappingsFile.h) are never mapped nor used.
//
// UI thread only; nothing is locked.

#include "console/mappings/Mapping.h"
#include "console/mappings/MappingsFile.h"

#include <memory>
#include <vector>

namespace tw::access {
class CSessionAccount;
}

namespace tw::definitions {

class DefinitionLoadWindow;
class MappingsReloadHost;

class CMappings {
public:
    // All must outlive the mappings.
    CMappings(CDefinitionServices& services, connections::CAuthSvrClient& client, access::CSessionAccount& session,
        const scripts::CIncludeResolver& includes);
    CMappings(const CMappings&) = delete;
    CMappings& operator=(const CMappings&) = delete;

    // The window, busy state, favourites and selection bar of Reload; null
    // (the start) for none. The host must outlive its registration.
    void SetHost(MappingsReloadHost* host) { m_host = host; }

    int GetCount() const { return int(m_mappings.size()); }
    // No range check: callers stay below GetCount.
    CMapping& GetAt(int index) { return *m_mappings[std::size_t(index)]; }
    const CMapping& GetAt(int index) const { return *m_mappings[std::size_t(index)]; }
    // Every mapping goes; nothing is written.
    void Clear() { m_mappings.clear(); }
    // Positions of the first mapping of that user (library) name, exact; -1.
    int FindUser(const QString& name) const;
    int FindLibrary(const QString& name) const;
    // The kinds of the first mapping whose user or library name is exactly
    // the name; 0 when none.
    std::uint32_t GetKindBits(const QString& name) const;
    // The user names of the user mappings and the library names of the
    // others, in order.
    void GetNames(QStringList& users, QStringList& libraries) const;

    // Reads the mappings file (see the header comment); each mapping read is
    // marked for reloading. A missing or unreadable file gives none. Asked
    // for while a Reload runs, it waits for the mapping being loaded: the
    // file is read when that one is done, and its mappings are loaded then.
    void Load();
    // Writes the mappings file; its result is not examined. Nothing is
    // written while the last Load found the file there but unreadable.
    void Save();
    // Sets the kinds of the user's mapping (found ignoring case), or adds
    // one; marks it for reloading and saves. Nothing for an unsafe name.
    void MapUser(const QString& user, std::uint32_t kinds);
    // The same for a library; the mapping's position, -1 for an unsafe name.
    int MapLibrary(const QString& library, std::uint32_t kinds);
    // Drop the library mappings of the names (ignoring case; never a user
    // mapping) and save.
    void RemoveLibrary(const QString& library);
    void RemoveLibraries(const QStringList& names);
    // Read or change another user's mappings file, without touching this
    // session's mappings: whether the library is mapped there, and mapping
    // it whole (kMapEverything) or dropping it. The console checks its own
    // right to this (the server checks none): another user's file needs the
    // session's privilege "Manage Other Users' Mappings"; without it, as for
    // unsafe names, nothing is read or written and the answer is false (the
    // refusal is logged). A change answers false, writing nothing, when the
    // user's file is there but cannot be read, and false when it cannot be
    // written.
    bool IsLibraryMappedFor(const QString& user, const QString& library);
    bool SetLibraryMappingFor(const QString& user, const QString& library, bool map);

    // Load the definitions of the mappings marked for reloading (and the
    // favourites cache while it needs loading) with the host's window.
    // `refresh` rebuilds the selection bar's tree afterwards. The window
    // lets events through, so a command may ask for Load or Reload again
    // meanwhile; that request does not start a second reload inside the
    // running one but is served by it, in the same window, once the marked
    // mappings are loaded.
    void Reload(bool refresh);
    // Marks every mapping, then Reload(true).
    void ReloadAll();
    // Marks only the mapping at the position, then Reload(true).
    void ReloadOne(int position);

    // List the mapped definitions of one kind (MappedEntries.h) after the
    // caller's own rows. Named: from the current number of titles on, with
    // the folder suffix. Plain: no suffix, from `count` on, handing the new
    // count back. Both run AddMappedEntries.
    void AddMappedEntriesNamed(std::uint32_t kindBit, QStringList& titles, QStringList& folders,
        QList<std::uint32_t>& ownerCodes, QList<std::uint32_t>& entryIndexes, const QString& suffix);
    void AddMappedEntriesPlain(std::uint32_t kindBit, QStringList& titles, QStringList& folders,
        QList<std::uint32_t>& ownerCodes, QList<std::uint32_t>& entryIndexes, int& count);
    void AddMappedEntries(std::uint32_t kindBit, QStringList& titles, QStringList& folders,
        QList<std::uint32_t>& ownerCodes, QList<std::uint32_t>& entryIndexes, int& count, const QString& suffix);

private:
    CMapping::Services MappingServices() const;
    bool MayManageMappingsOf(const QString& user) const;
    // The lines of the mappings file in the area of `user` (a user scope
    // when it is not empty), or of the session's own area.
    QStringList ReadFileOf(const QString& user);
    // The same, false when the file is there but cannot be read (a missing
    // file gives no lines and true).
    bool ReadFileOf(const QString& user, QStringList& lines);
    // The owner texts that still exist: registered libraries and accounts.
    // A list that could not be read (null) keeps every safe owner of its kind.
    bool OwnerExists(const QString& owner, const QStringList* libraries, const QStringList* accounts) const;
    // The scope's user for Load and Save: the base account of a mirror, else empty.
    QString OwnAreaUser() const;
    bool WriteFileOf(const QString& user, const QStringList& lines);
    std::unique_ptr<CMapping> MakeMapping() const;
    void readMappings();
    // One pass over the marked mappings (and the favourites), opening the
    // window at the first that needs loading.
    void loadMarked(std::unique_ptr<DefinitionLoadWindow>& window);

    CDefinitionServices& m_services;
    connections::CAuthSvrClient& m_client;
    access::CSessionAccount& m_session;
    const scripts::CIncludeResolver& m_includes;
    MappingsReloadHost* m_host = nullptr;
    std::vector<std::unique_ptr<CMapping>> m_mappings;
    bool m_fileUnreadable = false;
    // A Reload runs; what was asked for meanwhile, served after its pass.
    bool m_reloading = false;
    bool m_loadAsked = false;
    bool m_reloadAsked = false;
    bool m_refreshAsked = false;
};

} // namespace tw::definitions
